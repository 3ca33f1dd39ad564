// The parameters in effect over a selection, and inserting parameter codes.

#include <cstring>

#include "fonts/FontNumber.h"
#include "fonts/FontRegistry.h"
#include "platform/veldb/textyp.h"
#include "text/TextParameters.h"
#include "text/TextUtilities.h"

using namespace QuillonCore;

namespace {

// The stream's items as the selection counts them: a character is two bytes
// when the registry's script table marks its first byte (the host's scanner
// table), which may differ from the engine's own two-byte test.
class SelectionWalk {
  public:
    enum Item { kEnd, kCode, kCharacter };

    explicit SelectionWalk(const VelDB::textyp& text)
        : mAt(text.GetBufferStart()), mEnd(text.GetBufferEnd()) {}

    Item next() {
        if (mAt == mEnd || *mAt == VelDB::textyp::kEndOfText) return kEnd;
        const unsigned char byte = *mAt++;
        if (byte == VelDB::textyp::kParameterCode) {
            if (mEnd - mAt < 5) {  // cut short: the text ends here
                mAt = mEnd;
                return kEnd;
            }
            parameter = mAt[0];
            std::memcpy(&value, mAt + 1, sizeof value);
            mAt += 5;
            return kCode;
        }
        character = byte;
        if (scriptTable(byte) && mAt != mEnd) character = byte * 256 + *mAt++;
        return kCharacter;
    }

    int parameter = 0;  // 0 to 255
    std::int32_t value = 0;
    int character = 0;

  private:
    const unsigned char* mAt;
    const unsigned char* mEnd;
};

bool isEmptyText(const VelDB::textyp& text) {
    return text.GetBufferStart() == text.GetBufferEnd() ||
           *text.GetBufferStart() == VelDB::textyp::kEndOfText;
}

// Applies a code met at character index i to the values of the selection.
void applyCode(int k, std::int32_t x, int i, int from, int to, int* values) {
    if (k >= kTextParameterCount)
        return;  // carried by the stream, never stored
                 // carried by the stream, never stored
    if (k == kParFont) {
        scriptchange(x);
        x = baseFontOf(x);
    }
    if (k == kParVerticalAlignment && i > 0) return;
    if (i <= from)
        values[k] = x;
    else if (i <= to && values[k] != x)
        values[k] = kTextParameterMixed;
}

// Whether the walk stops at character c with index i.
bool stopsAt(int c, int i, int from, int to, int atCaret) {
    if (i == to) return true;
    if (to >= 0) return false;
    return (i == from && atCaret != 0) ||
           (i == from - 1 && atCaret == 0 && c != kTextParagraphEnd && c != kTextLineEnd);
}

}  // namespace

void texparinsert(VelDB::textyp* text, int* current, const int* wanted, bool switchScript) {
    if (!text || !current || !wanted) return;
    for (int i = 0; i < kTextParameterCount; ++i) {
        if (wanted[i] == current[i]) continue;
        if (i == kParFont && wanted[kParScript] != 0) {
            text->AddParameterValue(kParScript, wanted[kParScript]);
            current[kParScript] = wanted[kParScript];
        }
        text->AddParameterValue(i, wanted[i]);
        current[i] = wanted[i];
        if (switchScript && i == kParFont) scriptchange(wanted[i]);
    }
}

bool GetSelectedTextParameters(const VelDB::textyp* text, int from, int to, int atCaret,
                               int* values) {
    if (!values) return false;
    texparres(values);
    const bool empty = !text || isEmptyText(*text);
    if (!empty) {
        if (from == -1) {
            from = 0;
            to = texlen(text);
        }
        SelectionWalk walk(*text);
        int i = 0;
        for (auto item = walk.next(); item != SelectionWalk::kEnd; item = walk.next()) {
            if (item == SelectionWalk::kCode) {
                applyCode(walk.parameter, walk.value, i, from, to, values);
            } else if (stopsAt(walk.character, i, from, to, atCaret)) {
                break;
            } else {
                ++i;
            }
        }
    }
    if (values[kParAutoLeading] != 0) values[kParLeading] = kTextParameterMixed;
    return empty;
}
