// Arbitrary bytes as the stream of a text object, laid out by the text
// engine (in a box, along a path or in a shape) and read by the text
// utilities' scanners.
//
// Input: a byte of choices (bits 0-1: box, path or shape; bits 2-3: the
// text's matrix; bits 4-5: the box; bit 6: start in a real font; bit 7: no
// end byte), a second byte for the selection, and for a path or shape a
// length byte and that many bytes of SVG path data; the rest is the stream.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FontSetup.h"
#include "FuzzSupport.h"
#include "fonts/FontCaching.h"
#include "fonts/FontRegistry.h"
#include "platform/veldb/Sequence.h"
#include "platform/veldb/SpatialTree.h"
#include "platform/veldb/Text.h"
#include "text/SvgPathReader.h"
#include "text/TextEngine.h"
#include "text/TextFontVisitor.h"
#include "text/TextUtilities.h"

namespace {

using QuillonFuzz::check;

// The standard fonts once per process; -1 when they are not installed.
int realFont() {
    static const int font = [] {
        std::string error;
        if (!Quillon::setUpFonts({}, error)) return -1;
        return FontNameToNumber("NimbusSans-Regular", false, nullptr);
    }();
    return font;
}

void setMatrix(VelDB::mattyp& m, int choice) {
    switch (choice) {
        case 1:
            VelDB::matset(m, 2, 0, 0, 0.5);
            break;
        case 2:
            VelDB::matset(m, 0.8, 0.6, -0.6, 0.8);
            break;
        case 3:
            VelDB::matset(m, 1, 2, 0.5, 1);  // singular
            break;
        default:
            break;
    }
}

void setBox(VelDB::textyp& stream, int choice) {
    static const int kBoxes[4][2] = {{0, 0}, {20000, 30000}, {900, 50}, {2000000, 1}};
    stream.boxHeight = kBoxes[choice][0];
    stream.boxWidth = kBoxes[choice][1];
}

// How many items a layout may take: every byte is at most one character,
// code or line end, plus the lines a shape may skip.
std::size_t itemBound(std::size_t bytes) {
    return 64 * bytes + 100000;
}

// The engine's loop, with every accessor a host calls; ends at 31.
void layOut(QuillonCore::FontCaching& cache, VelDB::Text& text) {
    texcalini(cache, text.getTextStream(), VelDB::texgetpat(&text));
    const std::size_t bound = itemBound(text.getTextStream()->bytes().size());
    std::size_t items = 0;
    std::size_t drawn = 0;
    auto polygon = [&](int count, const int*) {
        check(count == 5, "a rule is five points");
        ++drawn;
    };
    auto character = [&](int, int, int) { ++drawn; };
    for (int kind = 0; kind != QuillonCore::kTextEnd; ++items) {
        check(items < bound, "the layout ends");
        kind = texcalnex(cache);
        int v = 0, h = 0;
        texcalvh(&v, &h);
        if (kind > QuillonCore::kTextSpace) {
            texcalletvh(&v, &h);
            VelSys::ql_rectangle<int> box;
            texcalbox(box);
            VelDB::ObjectPtr<VelDB::Path> cell(texpatbox());
            QuillonCore::ATMFixedMatrix m;
            texcalmatscr(m);
        }
        if (kind < 0 || kind == QuillonCore::kTextLineEnd ||
            kind == QuillonCore::kTextParagraphEnd || kind == QuillonCore::kTextEnd) {
            const std::size_t before = drawn;
            texcalrul(cache, kind, polygon, character);
            check(drawn - before <= 2 * QuillonCore::kMaxRuleItemsPerEmission,
                  "rules and leaders are capped per emission");
        }
    }
    texcalexi();
}

void scanWithUtilities(QuillonCore::FontCaching& cache, VelDB::Text* text, std::uint8_t choice,
                       VelDB::SpatialTree& tree) {
    const VelDB::textyp* stream = text->getTextStream();
    const int length = texlen(stream);
    int values[QuillonCore::kTextParameterCount];
    GetSelectedTextParameters(stream, -1, 0, 0, values);
    GetSelectedTextParameters(stream, choice % (length + 1), (choice >> 4) - 8, choice & 1, values);
    texfon(text);
    GetTextSize(text);
    int current[QuillonCore::kTextParameterCount];
    texparres(current);
    VelDB::textyp copy;
    texparinsert(&copy, current, values, false);
    int height = 0;
    VelDB::ObjectPtr<VelDB::Sequence> boxes(GetTextGreekingObjects(cache, text, height));
    VelSys::ql_rectangle<int> box{};
    CalculateTextBoundingBox(cache, text->getTextStream(), VelDB::texgetpat(text), box);
    bool used[256] = {};
    GetFontCharacters(&tree, texfon(text), used, true, cache, true);
    QuillonCore::TextFontVisitor visitor;
    visitor.ProcessUsedFonts(tree.root(), [](const char*) {});
    QuillonCore::textSetPaint(text, choice);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int font = realFont();
    QuillonFuzz::Choices choices({data, size});
    const std::uint8_t mode = choices.next();
    const std::uint8_t selection = choices.next();
    VelDB::Text* text = VelDB::texnew();
    VelDB::SpatialTree tree;
    tree.root()->append(text);  // the tree owns it
    VelDB::textyp& stream = *text->getTextStream();
    setMatrix(stream.matrix, (mode >> 2) & 3);
    setBox(stream, (mode >> 4) & 3);
    if ((mode & 3) == 1 || (mode & 3) == 2) {
        const std::size_t length = choices.next();
        const auto rest = choices.remaining();
        const std::size_t taken = std::min(length, rest.size());
        std::string error;
        auto path = QuillonCore::SvgPathReader::Read(
            {reinterpret_cast<const char*>(rest.data()), taken}, 100, error);
        for (std::size_t i = 0; i < taken; ++i) choices.next();
        if (path) {
            VelDB::flaset(path.get(),
                          (mode & 3) == 1 ? VelDB::kFlagTextOnPath : VelDB::kFlagTextInShape);
            text->setLayoutPath(path.release());
        }
    }
    if ((mode & 0x40) && font >= 0) {
        stream.AddParameterValue(QuillonCore::kParFont, font);
        stream.AddParameterValue(QuillonCore::kParSize, 1200);
    }
    const auto rest = choices.remaining();
    stream.AddCharacters(rest.data(), rest.size());
    if (!(mode & 0x80)) stream.AddCharacter(VelDB::textyp::kEndOfText);

    QuillonCore::FontCaching cache;
    layOut(cache, *text);
    scanWithUtilities(cache, text, selection, tree);
    return 0;
}
