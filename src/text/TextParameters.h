#pragma once
// The text parameters: 50 signed 32-bit values that parameter codes in a
// text stream set (byte 0, the index k, the value in the machine's byte
// order). Percentages are 16.16 fixed point (0x640000 is 100 %), sizes and
// distances document units, angles 16.16 degrees. The engine's current array
// is texcalpars().
//
// Also here: the letter table (rows of vertical scale, horizontal scale and
// baseline offset picked by parameter 39) and the translation of plain text
// into the stream form.

#include <cstdint>

namespace QuillonCore {

inline constexpr int kTextParameterCount = 50;
inline constexpr int kTextPercent100 = 0x640000;
// The marker of a value that differs within a selection.
inline constexpr int kTextParameterMixed = static_cast<int>(0x80000000u);

// The indices the engine interprets; the others are carried along.
enum TextParameter : int {
    kParPaint = 0,
    kParSize = 1,
    kParLeading = 2,
    kParFont = 3,
    kParTracking = 5,
    kParAlignment = 6,  // 0 left, 1 centred, 2 right, 3 justified, 4 justified with last line
    kParHorizontalScale = 7,
    kParVerticalAlignment = 8,  // 0 top, 1 centred, 2 bottom, 3 line ends, 4 paragraph ends
    kParWordSpacing = 9,
    kParBaselineShift = 10,
    kParLeftIndent = 11,
    kParRightIndent = 12,
    kParFirstLineIndent = 13,
    kParSpaceBefore = 14,
    kParFirstTabStop = 15,
    kParLastTabStop = 18,
    kParSizeOverride = 29,
    kParArithmetic = 30,  // 1: exact 64-bit products, truncated
    kParRule = 31,
    kParRuleOffset = 32,
    kParRuleThickness = 33,
    kParRuleDash = 34,
    kParRuleGap = 35,
    kParLeader = 36,
    kParLeaderCharacter = 37,
    kParLeaderSpacing = 38,
    kParLetterPosition = 39,
    kParHorizontalMove = 40,
    kParMinWordSpacing = 41,
    kParMaxWordSpacing = 42,
    kParAutoLeading = 43,
    kParSlant = 44,
    kParColumnOverflow = 45,
    kParScript = 46,
    kParDirection = 48,  // 0 left to right, 1 right to left, 2 and 3 vertical columns
};

// The kinds texcalnex returns besides character codes and negated
// parameter indices.
enum TextKind : int {
    kTextDiscretionaryHyphen = 19,  // in the stream; returned as 45 or 18
    kTextHiddenHyphen = 18,
    kTextStart = 21,  // the kind before the first texcalnex
    kTextLineEnd = 20,
    kTextFlexibleSpace = 22,
    kTextTab = 23,
    kTextNonBreakingSpace = 24,
    kTextEmSpace = 25,
    kTextFigureSpace = 26,
    kTextPunctuationSpace = 27,
    kTextThinSpace = 28,
    kTextCommaSpace = 29,
    kTextParagraphEnd = 30,
    kTextEnd = 31,
    kTextSpace = 32,
};

}  // namespace QuillonCore

// 50.
int TextParameterCount();
// Fills 50 entries with the defaults.
void texparres(int* values);
void texparcop(const int* from, int* to);
// False when entry 0, 1 or 3 holds the "differs" marker.
bool TextParametersValid(const int* values);

// The letter table's columns for row i (0 to 3) as 16.16 values; row 2 (100,
// 100, 0) for an index outside the table.
int letsv(int i);
int letsh(int i);
int letof(int i);

// Plain text into the stream form: tab (9) becomes 23, carriage return (13)
// becomes 30, and 31 is stored at buffer[length] (the buffer holds
// length + 1 bytes). Nothing for a null buffer or a negative length.
void TextTranslate(unsigned char* buffer, int length);
