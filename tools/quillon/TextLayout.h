#pragma once
// What `quillon text` and the demo's text step share: a text object built
// from plain options (as parameter codes in its stream), laid out by the
// text engine, with every item the engine returned and the rules and
// leaders it drew.
//
// Options are in points; the document model works in its own units
// (VelDB::getppi() per inch, so getppi() / 72 per point). The box's top left
// corner is the text's origin and the origin of the path and shape data.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/veldb/Text.h"

namespace QuillonCore {
class FontCaching;
}

namespace Quillon {

struct TextRequest {
    int font = -1;
    double size = 12;
    double boxWidth = 0;
    double boxHeight = 0;
    int alignment = 0;              // the engine's parameter 6
    std::optional<double> leading;  // none: automatic leading
    std::vector<double> tabs;       // up to four stops, increasing
    std::string path;               // SVG path data: text set along it
    std::string shape;              // SVG path data: text flowed into it
    // UTF-8; "\t" a tab, "\n" a paragraph end, "\-" a discretionary hyphen,
    // "\\" a backslash (as two characters each, or as the real tab and line
    // feed); "\[K=V]" a parameter code K (0 to 255) with the value V as the
    // engine stores it (document units, 16.16 percentages), for rules,
    // leaders and anything else the options do not reach.
    std::string text;
};

struct BuiltText {
    VelDB::ObjectPtr<VelDB::Text> text;
    std::string missing;  // characters the font has no code for, as UTF-8
};

// False with error for bad path or shape data, a malformed parameter code
// or too many tab stops.
bool buildText(QuillonCore::FontCaching& cache, const TextRequest& request, BuiltText& built,
               std::string& error);

struct LaidOutItem {
    int kind = 0;   // as texcalnex returned it
    int font = -1;  // the current font (parameter 3)
    int v = 0;      // texcalletvh for characters, else texcalvh
    int h = 0;
    int advance = 0;
    std::array<double, 4> matrix{};  // the character matrix, storage order
    int line = 0;
};

struct LeaderMark {
    int v = 0;
    int h = 0;
    int character = 0;
    int font = -1;
    std::array<double, 4> matrix{};
};

struct TextLayout {
    std::vector<LaidOutItem> items;
    std::vector<std::array<int, 10>> rules;  // five (v, h) corners each
    std::vector<LeaderMark> leaders;
};

// Runs the engine over the text from texcalini to 31 and texcalexi.
TextLayout layOutText(QuillonCore::FontCaching& cache, VelDB::Text& text);

// Document units per point.
double unitsPerPoint();

}  // namespace Quillon
