// Demo step: the text engine over the standard PostScript fonts: a
// justified paragraph in a box, text along a curve and text flowed into a
// circle, each drawn from the font cache's outlines as SVG.

#include <ostream>

#include "Demo.h"
#include "FontArguments.h"
#include "TextLayout.h"
#include "TextSvg.h"
#include "fonts/FontCaching.h"

namespace Quillon {

namespace {

const char* const kProse =
    "Packaging and label graphics ask a lot of type: ingredients set small and "
    "justi\\-fied, brand names bent along a curve, warnings poured into a round seal. "
    "The engine breaks lines at word bound\\-aries and at discre\\-tionary hyphens, "
    "shares the free space of each line among its spaces and leaves the last line of a "
    "paragraph alone.\\nA hard return starts a new paragraph.";

// A circle of radius r around (c, c) as four quarter arcs.
std::string circle(double c, double r) {
    const double k = 0.5523 * r;
    auto p = [](double x, double y) { return std::to_string(x) + " " + std::to_string(y) + " "; };
    return "M" + p(c - r, c) + "C" + p(c - r, c - k) + p(c - k, c - r) + p(c, c - r) + "C" +
           p(c + k, c - r) + p(c + r, c - k) + p(c + r, c) + "C" + p(c + r, c + k) +
           p(c + k, c + r) + p(c, c + r) + "C" + p(c - k, c + r) + p(c - r, c + k) + p(c - r, c) +
           "Z";
}

bool drawText(DemoContext& context, QuillonCore::FontCaching& cache, const TextRequest& request,
              const char* file, const char* what) {
    BuiltText built;
    std::string error;
    if (!buildText(cache, request, built, error)) {
        context.out << "   " << error << "\n";
        return false;
    }
    const TextLayout layout = layOutText(cache, *built.text);
    TextSvgResult drawn;
    const std::filesystem::path svg = context.outputFolder / file;
    if (!writeTextSvg(cache, *built.text, layout, svg.string(), drawn, error)) {
        context.out << "   " << error << "\n";
        return false;
    }
    context.out << "   " << what << ": " << drawn.characters << " characters on "
                << layout.items.back().line << " lines -> " << file << "\n";
    return drawn.characters > 0 && built.missing.empty();
}

bool runTextDemo(DemoContext& context) {
    std::string error;
    const int font = findFont({}, "NimbusRoman-Regular", error);
    if (font < 0) {
        context.out << "   " << error << "\n";
        return false;
    }
    QuillonCore::FontCaching cache;
    TextRequest paragraph;
    paragraph.font = font;
    paragraph.size = 11;
    paragraph.boxWidth = 240;
    paragraph.boxHeight = 130;
    paragraph.alignment = 3;  // justified, the last line of a paragraph left
    paragraph.text = kProse;
    TextRequest curve;
    curve.font = font;
    curve.size = 20;
    curve.path = "M10 150 C90 20 250 20 330 150";
    curve.text = "Brand names bent along a curve";
    TextRequest seal;
    seal.font = font;
    seal.size = 8;
    seal.alignment = 3;
    seal.shape = circle(100, 90);
    seal.text = kProse;
    bool ok = drawText(context, cache, paragraph, "text-justified.svg", "justified paragraph");
    ok = drawText(context, cache, curve, "text-on-curve.svg", "text on a curve") && ok;
    return drawText(context, cache, seal, "text-in-circle.svg", "text in a circle") && ok;
}

const DemoStepRegistration kTextDemo{
    {"62-text", "Text: the text engine in a box, along a curve and in a circle", runTextDemo}};

}  // namespace

}  // namespace Quillon
