// Demo step: the fonts of a job travel in its font-cache section. A line of
// text is cached from a disk font and written into a job container; the font
// folders are then hidden, the section read back (the font becomes a ghost
// font) and every character's width and outline compared with the original.

#include <ostream>

#include "Demo.h"
#include "FontArguments.h"
#include "GlyphSvg.h"
#include "JobFontCacheSection.h"
#include "fonts/DiskFontList.h"
#include "fonts/FontCaching.h"
#include "fonts/FontRegistry.h"
#include "platform/veldb/scan.h"
#include "platform/velsys/FileSpec.h"
#include "platform/velsys/errtyp.h"
#include "platform/velsys/fil.h"

namespace Quillon {

namespace {

constexpr char kFont[] = "NimbusSans-Regular";
constexpr char kText[] = "Fonts travel with the job: 2026-12-12";

struct Glyph {
    int width;
    std::vector<std::vector<VelDB::Segment>> contours;
};

// Width and outline of each single-byte code of the text.
std::vector<Glyph> glyphsOf(QuillonCore::FontCaching& cache, int font) {
    std::vector<Glyph> glyphs;
    for (const char c : std::string(kText)) {
        const int code = static_cast<unsigned char>(c);
        glyphs.push_back({cache.GetCharacterWidth(font, code, false, false),
                          VelDB::scanContours(cache.OutlineGetAfterGeneration(font, code, true))});
    }
    return glyphs;
}

bool writeJob(QuillonCore::FontCaching& cache, const std::filesystem::path& path) {
    VelSys::fil file;
    VelSys::errtyp error{};
    if (VelSys::saveFile(&file, &error, VelSys::FileSpec(path.string())) != 0) return false;
    JobContainerWriter writer(&file);
    WriteFontCacheSection(writer, cache);
    writer.Finish();
    return file.Close() == 0;
}

bool readJob(QuillonCore::FontCaching& cache, const std::filesystem::path& path) {
    VelSys::fil file;
    VelSys::errtyp error{};
    if (VelSys::openFile(&file, &error, VelSys::FileSpec(path.string())) != 0) return false;
    for (const JobSection& section : ListJobSections(&file).sections)
        if (section.tag == kFontCacheSection) return ReadFontCacheSection(&file, section, cache);
    return false;
}

// A machine without font folders.
void hideFonts() {
    QuillonCore::gFontList.ResetFontFolders(false);
    QuillonCore::ResetFontList();
    QuillonCore::LoadAllFonts(0);
}

bool runFontsTravelDemo(DemoContext& context) {
    std::string error;
    const int font = findFont({}, kFont, error);
    if (font < 0) {
        context.out << "   " << error << "\n";
        return false;
    }
    QuillonCore::FontCaching written;
    written.CalculateAscentDescent(font);
    const std::vector<Glyph> before = glyphsOf(written, font);
    written.SetUsedFlags(font);
    const std::filesystem::path job = context.outputFolder / "fonts-travel.qjob";
    if (!writeJob(written, job)) {
        context.out << "   cannot write " << job.string() << "\n";
        return false;
    }
    hideFonts();
    QuillonCore::FontCaching read;
    const bool intact = readJob(read, job);
    const int ghost = FontNameToNumber((std::string("qbxGF_") + kFont).c_str(), false, nullptr);
    const std::vector<Glyph> after = glyphsOf(read, ghost);
    std::size_t same = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        same += before[i].width == after[i].width && before[i].contours == after[i].contours;
    context.out << "   " << job.filename().string() << ": " << kFont << " written, read back with "
                << "the font folders hidden as " << (fonnumtonam(ghost) ? fonnumtonam(ghost) : "?")
                << " (writes as " << FontPSName(ghost) << ")\n   " << same << " of "
                << before.size() << " characters with the same width and outline\n";
    const std::filesystem::path svg = context.outputFolder / "fonts-travel.svg";
    GlyphSvgResult result;
    const bool drawn = writeGlyphSvg(read, ghost, kText, 36, svg.string(), result, error);
    if (drawn)
        context.out << "   drawn from the travelled outlines -> " << svg.filename().string()
                    << "\n";
    QuillonCore::ResetFontList();  // later steps set their fonts up afresh
    return intact && drawn && same == before.size() && result.missing.empty();
}

const DemoStepRegistration kFontsTravelDemo{
    {"61-fonts-travel", "Fonts: a job's fonts travel in its font-cache section",
     runFontsTravelDemo}};

}  // namespace

}  // namespace Quillon
