// quillon fontcache write OUT [--folder DIR...] PSNAME:TEXT...
// quillon fontcache read IN [--json]
// quillon fontcache dump IN
// The fonts of a job travelling in its font-cache section.

#include <cstdio>
#include <iostream>

#include "ArgumentReader.h"
#include "Command.h"
#include "CommandOutput.h"
#include "FontCodes.h"
#include "FontSetup.h"
#include "GlyphSvg.h"
#include "JobFontCacheSection.h"
#include "fonts/FontCaching.h"
#include "fonts/FontRegistry.h"
#include "platform/velsys/FileSpec.h"
#include "platform/velsys/OutputFile.h"
#include "platform/velsys/errtyp.h"
#include "platform/velsys/fil.h"

namespace Quillon {

namespace {

const Command& command() {
    return *CommandRegistry::find("fontcache");
}

int failure(const std::string& text) {
    std::cerr << "quillon fontcache: " << text << "\n";
    return kExitFailure;
}

// The font and code that carry a character: the base font's own code, or a
// page font of the base (-1 when there is none).
int codeFor(QuillonCore::FontCaching& cache, int font, char32_t c, int& holder) {
    for (int code = 0; code < 256; ++code) {
        if (cache.fontCacheUnicodeGet(font, code, true) != c) continue;
        holder = font;
        return code;
    }
    holder = cache.fontCacheAddFont(font, static_cast<int>(c));
    if (holder < 0) return -1;
    const bool low = (c & 0xFF) <= 0x20 && c != 0x20;
    return static_cast<int>(c & 0xFF) + (low ? 128 : 0);
}

// Widths and outlines of the characters, marked used.
bool cacheCharacters(QuillonCore::FontCaching& cache, const std::string& spec, int& characters,
                     std::string& error) {
    const auto colon = spec.find(':');
    const std::string name = spec.substr(0, colon);
    const int font = FontNameToNumber(name.c_str(), false, nullptr);
    if (font < 0) {
        error = "no font named " + name + " in the font folders";
        return false;
    }
    cache.CalculateAscentDescent(font);
    cache.SetUsedFlags(font);
    for (char32_t c : decodeUtf8(spec.substr(colon + 1))) {
        int holder = -1;
        const int code = codeFor(cache, font, c, holder);
        if (code < 0) continue;
        cache.GetCharacterWidth(holder, code, false, false);
        cache.OutlineGetAfterGeneration(holder, code, true);
        cache.SetUsedFlags(holder);
        ++characters;
    }
    return true;
}

int runWrite(const std::vector<std::string>& args) {
    std::string out;
    std::vector<std::string> folders, specs;
    ArgumentReader in(args);
    std::string folder;
    while (in.next()) {
        if (in.option("--folder", folder))
            folders.push_back(folder);
        else if (in.isOption())
            return usageError(command(), "unknown option '" + in.current() + "'");
        else if (out.empty())
            out = in.current();
        else
            specs.push_back(in.current());
    }
    if (out.empty() || specs.empty()) return usageError(command(), "expected OUT and PSNAME:TEXT");
    for (const std::string& spec : specs)
        if (spec.find(':') == std::string::npos || spec.starts_with(":"))
            return usageError(command(), "expected PSNAME:TEXT, got '" + spec + "'");
    if (!outputIsNotAnInput(command(), out, fontFolderFiles(folders))) return kExitUsage;
    std::string error;
    if (!setUpFonts(folders, error)) return failure(error);
    QuillonCore::FontCaching cache;
    int characters = 0;
    for (const std::string& spec : specs)
        if (!cacheCharacters(cache, spec, characters, error)) return failure(error);
    VelSys::OutputFile output;
    if (!output.Begin(out, &error)) return failure(error);
    VelSys::fil file;
    VelSys::errtyp openError{};
    if (VelSys::saveFile(&file, &openError, VelSys::FileSpec(output.GetWritePath())) != 0)
        return failure("cannot create " + out);
    JobContainerWriter writer(&file);
    WriteFontCacheSection(writer, cache);
    writer.Finish();
    if (file.Close() != 0) return failure("could not write " + out);
    if (!output.Commit(&error)) return failure(error);
    std::printf("%s: %d characters of %zu fonts\n", out.c_str(), characters, specs.size());
    return kExitSuccess;
}

// Reads the container's font-cache section into the cache, on an empty
// registry: as on a machine without the fonts. 0, or the exit status.
int readSection(const std::string& path, QuillonCore::FontCaching& cache, bool& damaged) {
    VelSys::fil file;
    VelSys::errtyp error{};
    if (VelSys::openFile(&file, &error, VelSys::FileSpec(path)) != 0)
        return failure("cannot open " + path);
    const JobContainerListing listing = ListJobSections(&file);
    if (!listing.isContainer) return failure(path + " is not a job container");
    damaged = !listing.problems.empty();
    for (const JobSection& section : listing.sections) {
        if (section.tag != kFontCacheSection) continue;
        QuillonCore::LoadAllFonts(0);
        if (!ReadFontCacheSection(&file, section, cache)) damaged = true;
        return kExitSuccess;
    }
    return failure(path + " has no font-cache section");
}

void printCaches(const nlohmann::ordered_json& fonts) {
    for (const auto& f : fonts) {
        std::printf("%s (writes as %s) number %s prefix %d page %d%s ascent %d descent %d\n",
                    f["font"].get<std::string>().c_str(), f["writes_as"].get<std::string>().c_str(),
                    f["number"].get<std::string>().c_str(), f["two_byte_prefix"].get<int>(),
                    f["unicode_page"].get<int>(), f["low_range"].get<bool>() ? " (low part)" : "",
                    f["ascent"].get<int>(), f["descent"].get<int>());
        for (const auto& c : f["codes"]) {
            std::printf("  code %3d", c["code"].get<int>());
            if (c.contains("unicode")) std::printf("  %s", c["unicode"].get<std::string>().c_str());
            if (c.contains("width")) std::printf("  width %d", c["width"].get<int>());
            if (c.contains("alternate_width"))
                std::printf("  alternate %d", c["alternate_width"].get<int>());
            if (c.contains("outline"))
                std::printf("  outline %d contours", c["outline"]["contours"].get<int>());
            std::printf("\n");
        }
    }
}

int runRead(const std::vector<std::string>& args, bool asDump) {
    std::string in;
    bool asJson = false;
    ArgumentReader reader(args);
    while (reader.next()) {
        if (!asDump && reader.is("--json"))
            asJson = true;
        else if (in.empty() && !reader.isOption())
            in = reader.current();
        else
            return usageError(command(), reader.unexpected());
    }
    if (in.empty()) return usageError(command(), "missing IN");
    QuillonCore::FontCaching cache;
    bool damaged = false;
    if (const int status = readSection(in, cache, damaged); status != kExitSuccess) return status;
    if (asDump) {
        VelSys::fil text;
        text.createMemory();
        cache.fontCacheDump(&text);
        const std::vector<unsigned char> bytes = text.contents();
        std::cout.write(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<std::streamsize>(bytes.size()));
    } else if (asJson) {
        std::cout << nlohmann::ordered_json{{"fonts", DescribeFontCaches(cache)},
                                            {"damaged", damaged}}
                         .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                  << "\n";
    } else {
        printCaches(DescribeFontCaches(cache));
    }
    if (damaged) return failure(in + ": the font-cache section is damaged (sound records read)");
    return kExitSuccess;
}

int runFontCache(const std::vector<std::string>& args) {
    if (args.empty()) return usageError(command(), "expected write, read or dump");
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "write") return runWrite(rest);
    if (args[0] == "read") return runRead(rest, false);
    if (args[0] == "dump") return runRead(rest, true);
    return usageError(command(), "expected write, read or dump, got '" + args[0] + "'");
}

const CommandRegistration kFontCache{
    {"fontcache", "write OUT [--folder DIR...] PSNAME:TEXT... | read IN [--json] | dump IN",
     "Write, read and dump the font-cache section of a job container",
     "write: caches the widths and outlines of the characters of TEXT in each named font\n"
     "(font folders as for `quillon fonts`; default the standard PostScript fonts), plus the\n"
     "digits and \"-./+\" of disk fonts, and writes them as the font-cache section (FONT) of a\n"
     "job container. Characters outside a font's one-byte codes go to its page fonts.\n"
     "read: reads the section back into an empty font registry and cache, as on a machine\n"
     "without those fonts (they become ghost fonts; page fonts are made again), and prints\n"
     "what the cache holds: per font its name, number, metrics and per code the width,\n"
     "Unicode value and outline. dump: the cache's own dump after reading.\n"
     "Exit 1 when a file cannot be read or written, a font is missing, or the section is\n"
     "damaged (the sound records are still shown).",
     runFontCache}};

}  // namespace

}  // namespace Quillon
