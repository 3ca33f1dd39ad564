/*
 * Renders a TextLayout as an SVG in points: the text box, the layout path, character and leader
 * glyphs, and the rules as closed polygons. Glyphs come from the font cache and are transformed by
 * their recorded matrix. Every point written also widens an Extent. The body is built first, so
 * the final viewBox can be that extent plus a 10-point margin on each side.
 */
#include "TextSvg.h"

#include <algorithm>
#include <cfloat>
#include <sstream>

#include "CommandOutput.h"
#include "SvgPathData.h"
#include "fonts/FontCaching.h"
#include "platform/diskfonts/GlyphTables.h"
#include "text/TextParameters.h"

namespace Quillon {

namespace {

// Cache units per em of the cached outlines.
constexpr double kOutlineEm = DiskFonts::kGlyphUnitsPerEm * QuillonCore::kOutlineWalkFactor;

// The drawing's extent in SVG units, grown by every point drawn.
struct Extent {
    // Starts inverted so the first add sets all four bounds; until then min exceeds max, which is
    // what empty() tests.
    double minX = DBL_MAX, minY = DBL_MAX, maxX = -DBL_MAX, maxY = -DBL_MAX;
    void add(const SvgPoint& p) {
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    bool empty() const { return minX > maxX; }
};

// Document units (v, h) to SVG (x, y) in points.
SvgPoint toSvg(double v, double h) {
    const double unit = unitsPerPoint();
    // v is vertical and h horizontal, so h becomes x and v becomes y, each divided by units per
    // point.
    return {h / unit, v / unit};
}

// A cached outline point is (-y, -x) of the glyph in kOutlineEm per em; the
// character matrix maps the glyph's (v, h) = (-y, x) in ems to document
// units about the character's position.
SvgPointMapping glyphMapping(int v, int h, const std::array<double, 4>& m, Extent& extent) {
    return [v, h, m, &extent](const VelDB::Point& p) {
        // p.a is -y, which is the glyph's v directly; p.b is -x, so negating it gives h. For
        // example, p = (kOutlineEm, 0) is one em in v, moved by m[0] in v and m[2] in h from the
        // character's position.
        const double gv = p.a / kOutlineEm, gh = -p.b / kOutlineEm;
        const SvgPoint s = toSvg(v + m[0] * gv + m[1] * gh, h + m[2] * gv + m[3] * gh);
        extent.add(s);
        return s;
    };
}

void drawGlyph(QuillonCore::FontCaching& cache, int font, int code, int v, int h,
               const std::array<double, 4>& m, Extent& extent, std::ostream& out) {
    // Only byte codes have cached outlines; codes outside 0 to 255, or a missing outline, draw
    // nothing.
    if (code < 0 || code > 255) return;
    const VelDB::Object* outline = cache.OutlineGetAfterGeneration(font, code, true);
    if (!outline) return;
    const std::string d = svgPathData(outline, glyphMapping(v, h, m, extent));
    // An empty path writes no element, though the caller still counts the character.
    if (!d.empty()) out << "    <path data-code=\"" << code << "\" d=\"" << d << "\"/>\n";
}

void drawRule(const std::array<int, 10>& corners, Extent& extent, std::ostream& out) {
    out << "    <path class=\"rule\" d=\"M";
    // Five corners go out as one move and four lines, then Z closes the shape.
    for (int i = 0; i < 5; ++i) {
        const SvgPoint p = toSvg(corners[2 * i], corners[2 * i + 1]);
        extent.add(p);
        out << (i ? " L" : "") << p.x << ' ' << p.y;
    }
    out << " Z\"/>\n";
}

std::string layoutPathData(const VelDB::Text& text, Extent& extent) {
    const VelDB::Path* path = VelDB::texgetpat(&text);
    if (!path) return "";
    return svgPathData(path, [&extent](const VelDB::Point& p) {
        const SvgPoint s = toSvg(p.a, p.b);
        extent.add(s);
        return s;
    });
}

void drawBox(const VelDB::textyp& stream, Extent& extent, std::ostream& out) {
    // A text with zero width and zero height has no box to draw.
    if (stream.boxWidth == 0 && stream.boxHeight == 0) return;
    const SvgPoint a = toSvg(stream.originV, stream.originH);
    const SvgPoint b = toSvg(stream.originV + stream.boxHeight, stream.originH + stream.boxWidth);
    extent.add(a);
    extent.add(b);
    // min and abs keep the size positive whichever way the corners lie.
    out << "  <rect class=\"box\" x=\"" << std::min(a.x, b.x) << "\" y=\"" << std::min(a.y, b.y)
        << "\" width=\"" << std::abs(b.x - a.x) << "\" height=\"" << std::abs(b.y - a.y)
        << "\" fill=\"none\" stroke=\"#3366cc\" stroke-width=\"0.5\"/>\n";
}

}  // namespace

bool writeTextSvg(QuillonCore::FontCaching& cache, const VelDB::Text& text,
                  const TextLayout& layout, const std::string& path, TextSvgResult& result,
                  std::string& error) {
    Extent extent;
    std::ostringstream body;
    // All body coordinates are written with two fixed decimals.
    body.precision(2);
    body << std::fixed;
    drawBox(*text.getTextStream(), extent, body);
    const std::string layoutPath = layoutPathData(text, extent);
    if (!layoutPath.empty())
        body << "  <path class=\"layout-path\" d=\"" << layoutPath
             << "\" fill=\"none\" stroke=\"#cc3333\" stroke-width=\"0.5\"/>\n";
    body << "  <g fill=\"black\" fill-rule=\"nonzero\">\n";
    for (const LaidOutItem& item : layout.items) {
        // Items at or below kTextSpace have no glyph. result.characters is added to, never reset
        // here.
        if (item.kind <= QuillonCore::kTextSpace) continue;
        drawGlyph(cache, item.font, item.kind, item.v, item.h, item.matrix, extent, body);
        ++result.characters;
    }
    for (const LeaderMark& mark : layout.leaders)
        drawGlyph(cache, mark.font, mark.character, mark.v, mark.h, mark.matrix, extent, body);
    for (const auto& rule : layout.rules) drawRule(rule, extent, body);
    body << "  </g>\n";
    // With nothing drawn, the canvas becomes the 20-point square the margin puts around the
    // origin.
    if (extent.empty()) extent.add({0, 0});
    const double margin = 10;
    const double x = extent.minX - margin, y = extent.minY - margin;
    const double width = extent.maxX - extent.minX + 2 * margin;
    const double height = extent.maxY - extent.minY + 2 * margin;
    std::ostringstream svg;
    svg.precision(2);
    svg << std::fixed << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "pt\" height=\""
        << height << "pt\" viewBox=\"" << x << ' ' << y << ' ' << width << ' ' << height << "\">\n"
        << "  <rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << width << "\" height=\""
        << height << "\" fill=\"white\"/>\n"
        << body.str() << "</svg>\n";
    return writeWholeFile(path, svg.str(), error);
}

}  // namespace Quillon
