#include "GlyphSvg.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "fonts/FontCaching.h"
#include "platform/diskfonts/GlyphTables.h"
#include "platform/veldb/scan.h"
#include "platform/velsys/ustring.h"

namespace Quillon {

namespace {

// Lowest code of each Unicode value the font's mapping gives.
std::map<unsigned, int> codesByUnicode(QuillonCore::FontCaching& cache, int font) {
    std::map<unsigned, int> codes;
    for (int code = 255; code >= 0; --code) {
        const unsigned unicode = cache.fontCacheUnicodeGet(font, code, true);
        if (unicode != 0) codes[unicode] = code;
    }
    return codes;
}

}  // namespace

std::u32string decodeUtf8(const std::string& utf8) {
    std::u32string out;
    const std::u16string units = VelSys::UTF8ToUni16(utf8);
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        out.push_back(c);
    }
    return out;
}

namespace {

std::string encode(char32_t c) {
    std::u16string units;
    if (c > 0xFFFF) {
        units = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                 static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
    } else {
        units = std::u16string(1, static_cast<char16_t>(c));
    }
    return VelSys::Uni16ToUTF8(units);
}

std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// SVG path data of a cached outline. Cached points are (-y, -x) of the
// glyph (see kOutlineWalkFactor); SVG has y downwards.
std::string pathData(const VelDB::Object* outline, double originX, double baseline, double scale) {
    std::ostringstream d;
    d.precision(2);
    d << std::fixed;
    auto point = [&](const VelDB::Point& p) {
        d << originX - p.b * scale << ' ' << baseline + p.a * scale;
    };
    VelDB::scan scanner;
    if (scanner.scabeg(outline, 0, -1) != 0) return "";
    VelDB::Point c1, c2, end;
    bool curve = false, start = false, open = false;
    while (scanner.scanex(&c1, &c2, &end, &curve, &start)) {
        if (start) {
            d << (open ? "Z M" : "M");
            open = true;
        } else if (curve) {
            d << " C";
            point(c1);
            d << ' ';
            point(c2);
            d << ' ';
        } else {
            d << " L";
        }
        point(end);
    }
    scanner.scaend();
    if (open) d << " Z";
    return d.str();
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
            result.missing += encode(c);
            continue;
        }
        const int code = hit->second;
        if (const VelDB::Object* outline = cache.OutlineGetAfterGeneration(font, code, true)) {
            const std::string d = pathData(outline, x, baseline, outlineScale);
            if (!d.empty())
                paths << "  <path data-code=\"" << code << "\" data-char=\"" << escapeXml(encode(c))
                      << "\" d=\"" << d << "\"/>\n";
        }
        x += cache.GetCharacterWidth(font, code, false, false) * widthScale;
        ++result.characters;
    }
    std::ofstream svg(path, std::ios::binary);
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << x + margin << "pt\" height=\""
        << baseline + size / 2 << "pt\" viewBox=\"0 0 " << x + margin << ' ' << baseline + size / 2
        << "\">\n"
        << "  <rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "  <g fill=\"black\" fill-rule=\"nonzero\">\n"
        << paths.str() << "  </g>\n</svg>\n";
    svg.close();
    if (!svg) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace Quillon
