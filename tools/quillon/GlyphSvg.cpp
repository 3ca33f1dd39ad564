#include "GlyphSvg.h"

#include <cstdio>
#include <sstream>

#include "CommandOutput.h"
#include "FontCodes.h"
#include "SvgPathData.h"
#include "fonts/FontCaching.h"
#include "platform/diskfonts/GlyphTables.h"

namespace Quillon {

namespace {

// SVG path data of a cached outline. Cached points are (-y, -x) of the
// glyph (see kOutlineWalkFactor); SVG has y downwards.
std::string pathData(const VelDB::Object* outline, double originX, double baseline, double scale) {
    return svgPathData(outline, [&](const VelDB::Point& p) {
        return SvgPoint{originX - p.b * scale, baseline + p.a * scale};
    });
}

}  // namespace

bool writeGlyphSvg(QuillonCore::FontCaching& cache, int font, const std::string& text, double size,
                   const std::string& path, GlyphSvgResult& result, std::string& error) {
    const std::map<unsigned, int> codes = codesByUnicode(cache, font);
    const double outlineScale =
        size / (DiskFonts::kGlyphUnitsPerEm * QuillonCore::kOutlineWalkFactor);
    const double widthScale = size / DiskFonts::kGlyphUnitsPerEm;
    const double margin = size / 4;
    const double baseline = margin + size;
    std::ostringstream paths;
    double x = margin;
    for (char32_t c : decodeUtf8(text)) {
        const auto hit = codes.find(c);
        if (hit == codes.end()) {
            result.missing += encodeUtf8(c);
            continue;
        }
        const int code = hit->second;
        if (const VelDB::Object* outline = cache.OutlineGetAfterGeneration(font, code, true)) {
            const std::string d = pathData(outline, x, baseline, outlineScale);
            if (!d.empty())
                paths << "  <path data-code=\"" << code << "\" data-char=\""
                      << escapeXml(encodeUtf8(c)) << "\" d=\"" << d << "\"/>\n";
        }
        x += cache.GetCharacterWidth(font, code, false, false) * widthScale;
        ++result.characters;
    }
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << x + margin << "pt\" height=\""
        << baseline + size / 2 << "pt\" viewBox=\"0 0 " << x + margin << ' ' << baseline + size / 2
        << "\">\n"
        << "  <rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "  <g fill=\"black\" fill-rule=\"nonzero\">\n"
        << paths.str() << "  </g>\n</svg>\n";
    return writeWholeFile(path, svg.str(), error);
}

}  // namespace Quillon
