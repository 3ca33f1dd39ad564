#include "JobFontCacheSection.h"

#include <cstdio>

#include "JobSectionKinds.h"
#include "fonts/FontCaching.h"
#include "fonts/FontRegistry.h"
#include "platform/veldb/scan.h"
#include "platform/velsys/fil.h"

namespace Quillon {

namespace {

using json = nlohmann::ordered_json;

std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

json describeCodes(const QuillonCore::FontCache& c) {
    json codes = json::array();
    for (int code = 0; code < QuillonCore::FontCache::kCodes; ++code) {
        const int width = c.widths[code], alternate = c.alternateWidths[code];
        const VelDB::Object* outline = c.outlines[code].get();
        if (width < 0 && alternate < 0 && !outline) continue;
        json entry = {{"code", code}};
        if (width >= 0) entry["width"] = width;
        if (alternate >= 0) entry["alternate_width"] = alternate;
        if (c.mapping) entry["unicode"] = "U+" + hex(static_cast<unsigned>((*c.mapping)[code]), 4);
        if (outline) {
            std::size_t points = 0;
            const auto contours = VelDB::scanContours(outline);
            for (const auto& contour : contours) points += contour.size();
            entry["outline"] = {{"contours", contours.size()}, {"segments", points}};
        }
        codes.push_back(entry);
    }
    return codes;
}

void dump(VelSys::fil* file, int end, json& content, std::vector<SectionDamage>& damage) {
    const int at = VelSys::filpos(file);
    if (end - at < 4) {
        damage.push_back({at, "font-cache section too short for its path-record version"});
        return;
    }
    const int version = VelSys::filrea32sub(file);
    content["path_record_version"] = version;
    // Read as on a machine without the fonts: the dump's registry is empty.
    QuillonCore::FontCaching cache;
    if (!cache.fontCacheUnicodeRead(file, version, true, end))
        damage.push_back({at + 4, "font-cache section damaged"});
    content["fonts"] = DescribeFontCaches(cache);
}

const JobSectionRegistration kKind{{kFontCacheSection, "font cache", dump}};

}  // namespace

void WriteFontCacheSection(JobContainerWriter& writer, QuillonCore::FontCaching& cache) {
    writer.Section(kFontCacheSection, [&](VelSys::fil* file) {
        VelSys::filwri32sub(file, kFontCachePathVersion);
        cache.fontCacheUnicodeWrite(file);
    });
}

bool ReadFontCacheSection(VelSys::fil* file, const JobSection& section,
                          QuillonCore::FontCaching& cache) {
    if (section.end - section.start < 4) return false;
    VelSys::filpos(file, section.start);
    const int version = VelSys::filrea32sub(file);
    return cache.fontCacheUnicodeRead(file, version, true, section.end);
}

json DescribeFontCaches(const QuillonCore::FontCaching& cache) {
    json fonts = json::array();
    for (const auto& c : cache.Caches()) {
        const char* name = fonnumtonam(c->fontNumber);
        fonts.push_back({{"font", name ? name : ""},
                         {"writes_as", name ? FontPSName(c->fontNumber) : ""},
                         {"number", "0x" + hex(static_cast<unsigned>(c->fontNumber), 8)},
                         {"two_byte_prefix", c->twoBytePrefix},
                         {"unicode_page", c->unicodePage},
                         {"low_range", c->lowRange},
                         {"ascent", c->ascent},
                         {"descent", c->descent},
                         {"has_mapping", c->mapping != nullptr},
                         {"codes", describeCodes(*c)}});
    }
    return fonts;
}

}  // namespace Quillon
