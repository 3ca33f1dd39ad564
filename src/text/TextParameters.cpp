/*
 * Holds the default parameter array and the letter table, and implements the header's helpers:
 * reset and copy of 50-entry arrays, the validity check, the letter-table lookups and the
 * translation of plain text.
 */
#include "text/TextParameters.h"

#include <algorithm>
#include <array>

namespace {

using namespace QuillonCore;

// Entries not set here are 0; word spacing runs from 66 % to 200 % in 16.16.
constexpr std::array<int, kTextParameterCount> kDefaults = [] {
    std::array<int, kTextParameterCount> d{};
    d[kParPaint] = -1;
    d[kParSize] = -1;
    d[kParLeading] = -1;
    d[kParFont] = -1;
    d[kParHorizontalScale] = kTextPercent100;
    d[kParWordSpacing] = kTextPercent100;
    d[kParLeaderCharacter] = '.';
    d[kParLetterPosition] = 2;
    d[kParMinWordSpacing] = 0x420000;
    d[kParMaxWordSpacing] = 0xC80000;
    d[kParAutoLeading] = 1;
    return d;
}();

// Rows of (vertical scale %, horizontal scale %, baseline offset %).
struct LetterRow {
    int vertical, horizontal, offset;
};
constexpr std::array<LetterRow, 4> kLetterTable = {
    {{50, 50, 33}, {70, 77, 40}, {100, 100, 0}, {70, 77, -15}}};

const LetterRow& letterRow(int i) {
    // Any index outside 0 to 3 falls back to row 2, the 100 % row.
    return kLetterTable[(i >= 0 && i < 4) ? static_cast<std::size_t>(i) : 2];
}

}  // namespace

int TextParameterCount() {
    return kTextParameterCount;
}

void texparres(int* values) {
    if (values) std::copy(kDefaults.begin(), kDefaults.end(), values);
}

void texparcop(const int* from, int* to) {
    if (from && to) std::copy(from, from + kTextParameterCount, to);
}

bool TextParametersValid(const int* values) {
    if (!values) return false;
    return values[kParPaint] != kTextParameterMixed && values[kParSize] != kTextParameterMixed &&
           values[kParFont] != kTextParameterMixed;
}

int letsv(int i) {
    // Shifting by 16 turns a whole percent into 16.16: 70 gives 0x460000.
    return letterRow(i).vertical << 16;
}

int letsh(int i) {
    return letterRow(i).horizontal << 16;
}

int letof(int i) {
    // Multiplied, not shifted, because row 3's offset is negative.
    return letterRow(i).offset * 65536;
}

void TextTranslate(unsigned char* buffer, int length) {
    if (!buffer || length < 0) return;
    for (int i = 0; i < length; ++i) {
        if (buffer[i] == 9)
            buffer[i] = kTextTab;
        else if (buffer[i] == 13)
            buffer[i] = kTextParagraphEnd;
    }
    // The end code goes one past the translated bytes.
    buffer[length] = kTextEnd;
}
