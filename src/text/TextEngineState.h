#pragma once
// The text engine's process-wide state (internal to src/text/).
//
// One plain struct, so that a measurement that has to run the engine inside
// a calculation (the vertical-alignment pre-pass, the natural width of text
// on a path, CalculateTextBoundingBox) can copy it away and back. Only the
// live state owns the inverted path and the filler; copies never free them.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/veldb/mattyp.h"
#include "text/TextParameters.h"

namespace VelDB {
class Path;
class textyp;
}  // namespace VelDB

namespace QuillonCore {

class FontCaching;
class envstr;

struct TextSpan {
    int start = 0;
    int end = 0;
};

struct TextRuleState {
    bool on = false;
    int startH = 0;
    int offset = 0;
    int thickness = 0;
    int dash = 0;
    int gap = 0;
};

struct TextLeaderState {
    bool on = false;
    int startH = 0;
    int font = -1;
    int character = '.';
    int period = 0;
    int size = 0;
};

struct TextPathPoint {
    double v = 0;
    double h = 0;
    double distance = 0;  // along the path from its first point
};

struct TextEngineState {
    // The text and its layout path.
    VelDB::textyp* text = nullptr;
    VelDB::Path* path = nullptr;
    unsigned flags = 0;  // the path's root flags, lowest 24 bits
    const unsigned char* cursor = nullptr;
    const unsigned char* end = nullptr;

    std::array<int, kTextParameterCount> params{};

    // Stepping.
    int kind = kTextStart;
    int counter = 0;
    int line = 0;
    int v = 0;
    int h = 0;
    int advance = 0;
    int tracking = 0;
    int breakAt = -1;  // counter of the item after which the line breaks (-1: none)
    int previousLineEnd = kTextParagraphEnd;
    bool newLine = true;
    bool lineMovedV = false;
    int charactersInLine = 0;

    // Line metrics.
    int ascent = 0;
    int descent = 0;
    int maxAscent = 0;
    int maxDescent = 0;

    // The current line: where it starts, its indent and its extent.
    int lineIndent = 0;
    int spanStart = 0;
    int spanEnd = 0;
    int column = 0;      // start of the current tab segment, from the line start
    int nextColumn = 0;  // where the segment after a tab starts
    // Free space of the line and its shares.
    int spaceFree = 0;
    int spaceShares = 0;
    int letterFree = 0;
    int letterShares = 0;
    bool flexibleLine = false;
    // Vertical distribution (parameter 8 modes 3 and 4).
    int verticalFree = 0;
    int verticalShares = 0;
    int verticalMode = 0;

    TextRuleState rule;
    TextLeaderState leader;
    int ruleItemsDrawn = 0;  // dashes and leader characters of this calculation

    // Text on a path.
    VelDB::Path* inverted = nullptr;  // owned by the live state
    std::vector<TextPathPoint> pathPoints;
    int startDistance = 0;
    double angle = 0;

    // Text in a shape: 1 idle, 2 running, -1 failed.
    int fillerState = 1;
    envstr* filler = nullptr;  // owned by the live state
    int fillerV = 0;           // the last line the filler was advanced to
    std::vector<TextSpan> spans;
    bool sameRow = false;
    int shapeTop = 0;
    int shapeBottom = 0;
    bool ended = false;

    // Vertical columns: the column's h, and how far v moves past the current
    // character (its advance; on a path its ascent and descent).
    int columnPosition = 0;
    int verticalStep = 0;

    // The current character matrix and the largest cell height seen.
    VelDB::mattyp matrix;
    int maxCellHeight = 0;
};

// The live state.
TextEngineState& textEngineState();

// a * b / c by the arithmetic mode of parameter 30, clamped to int32; 0 for
// a zero divisor.
int textScale(const int* params, std::int64_t a, std::int64_t b, std::int64_t c);
int clampToInt(std::int64_t value);

// Parameter 29 when not 0, else parameter 1.
inline int textSize(const int* params) {
    return params[kParSizeOverride] ? params[kParSizeOverride] : params[kParSize];
}

// The advance of a kind under the given parameters; *tracking gets the
// tracking part (already included).
int textAdvance(FontCaching& cache, const int* params, int kind, int* tracking);
// Ascent and descent of the font and size of the parameters.
void textMetrics(FontCaching& cache, const int* params, int* ascent, int* descent);
// Whether `byte` leads a two-byte character in `font`.
bool textTwoByteLead(FontCaching& cache, int font, unsigned char byte);

// One item of the stream: a parameter code (kind 0, parameter and value) or
// a character (its kind: the byte, lead * 256 + trail, or a special).
struct TextItem {
    bool code = false;
    int kind = 0;
    int parameter = 0;
    std::int32_t value = 0;
    int length = 0;  // bytes
};
// False at the end: byte 31, the buffer's end, or an item cut short by it.
bool textReadItem(FontCaching& cache, int font, const unsigned char* at, const unsigned char* end,
                  TextItem& item);
// Whether a kind counts as a character for letter spacing.
inline bool textIsLetter(int kind) {
    return kind >= kTextSpace || (kind >= kTextNonBreakingSpace && kind <= kTextCommaSpace);
}
inline bool textVertical(const int* params) {
    return params[kParDirection] == 2 || params[kParDirection] == 3;
}

// Layout (TextLineLayout.cpp). False when a shape is full.
bool textLayoutLine(FontCaching& cache, TextEngineState& state, const unsigned char* itemStart);
bool textShapeStart(TextEngineState& state);
void textShapeStop(TextEngineState& state);

// Geometry (TextEngineGeometry.cpp).
void textPathStart(FontCaching& cache, TextEngineState& state, int naturalWidth, int alignment);
// The untransformed (v, h) of the current item, relative to the origin; with
// `letter` the letter's own position (far end for right to left).
void textRelativePosition(const TextEngineState& state, bool letter, double* v, double* h);
// (v, h) relative to the origin through the text's matrix, absolute.
void textTransform(const TextEngineState& state, double v, double h, int* outV, int* outH);

}  // namespace QuillonCore
