// The characters a font draws in the text objects of a document.

#include <algorithm>
#include <array>

#include "fonts/FontCaching.h"
#include "platform/veldb/Text.h"
#include "platform/veldb/queryspa.h"
#include "platform/veldb/texsca.h"
#include "text/TextUtilities.h"

namespace QuillonCore {

namespace {

constexpr unsigned kTextKind = 32;
constexpr int kDiscretionaryHyphen = 19;
constexpr int kLeaderDot = 17;
constexpr int kHyphen = '-';
constexpr int kPeriod = '.';

// Marks what one text draws in font; true when it names the font at all.
bool markText(const VelDB::Text& text, int font, bool used[256], FontCaching& cache) {
    if (!VelDB::getTextFont(font, &text)) return false;
    VelDB::texsca scanner(*text.getTextStream());
    for (int kind = scanner.getnexcod(); kind != VelDB::texsca::kEnd; kind = scanner.getnexcod()) {
        if (kind != VelDB::texsca::kFont || scanner.value() != font) continue;
        scanner.scriptChange(
            reinterpret_cast<const unsigned char*>(cache.fontCacheDoubleByteTable(font)));
        scanner.getNextCharString(font, used);
    }
    return true;
}

// Special bytes stand for the characters that draw them.
void markDrawnCharacters(bool used[256]) {
    if (used[kDiscretionaryHyphen]) {
        used[kDiscretionaryHyphen] = false;
        used[kHyphen] = true;
    }
    if (used[kLeaderDot]) {
        used[kLeaderDot] = false;
        used[kPeriod] = true;
    }
}

}  // namespace

void GetFontCharacters(VelDB::SpatialTree* tree, int font, bool used[256], bool checkOutlines,
                       FontCaching& cache, bool clear) {
    if (!used) return;
    if (clear) std::fill(used, used + 256, false);
    std::array<bool, 256> incoming{};
    std::copy(used, used + 256, incoming.begin());
    bool fontOccurs = false;
    if (tree) {
        VelDB::queryspa query(tree, kTextKind, VelDB::kQueryEnterGroups, 0);
        for (VelDB::Object* object = query.quenex(); object; object = query.quenex())
            if (const auto* text = dynamic_cast<const VelDB::Text*>(object))
                fontOccurs = markText(*text, font, used, cache) || fontOccurs;
        query.queend();
    }
    markDrawnCharacters(used);
    if (!checkOutlines || !fontOccurs) return;
    for (int code = 33; code < 256; ++code)
        if (used[code] && !cache.fontHasOutlineForCharacter(font, code) && !incoming[code])
            used[code] = false;
}

}  // namespace QuillonCore
