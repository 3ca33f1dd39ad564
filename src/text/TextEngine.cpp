// The text engine's stepping: starting, the items one by one, line and
// column ends, ending; the parameter accessors and the state scope.

#include "text/TextEngine.h"

#include <utility>

#include "fonts/FontCaching.h"
#include "persistence/PathTransforms.h"
#include "platform/veldb/Path.h"
#include "platform/veldb/Text.h"
#include "platform/veldb/textyp.h"
#include "platform/velgen/insidePath.h"
#include "platform/velsys/Debug.h"
#include "services/CallBackManager.h"
#include "text/Filler.h"
#include "text/TextEngineState.h"

namespace QuillonCore {

namespace {

TextEngineState gState;

// Frees what only the live state owns; the pointers are cleared so that a
// second release (the next texcalini after texcalexi) frees nothing.
void releaseResources(TextEngineState& s) {
    if (s.inverted && VelDB::flaget(s.inverted, VelDB::kFlagInverted)) VelDB::objrem(s.inverted);
    s.inverted = nullptr;
    textShapeStop(s);
}

void applyParameter(FontCaching& cache, TextEngineState& s, int k, int value) {
    if (k < 0 || k >= kTextParameterCount) return;
    s.params[static_cast<std::size_t>(k)] = value;
    if (k == kParSize || k == kParFont || k == kParSizeOverride) calctopbot(cache);
    if (k == kParHorizontalMove) s.h = clampToInt(std::int64_t{s.h} + value);
}

bool atEnd(const TextEngineState& s) {
    return s.cursor >= s.end || *s.cursor == kTextEnd;
}

// h of a line with nothing on it, by the alignment.
int emptyLineH(const TextEngineState& s) {
    const int width = s.text ? s.text->boxWidth : 0;
    switch (s.params[kParAlignment]) {
        case 1:
            return width / 2;
        case 2:
            return width;
        default:
            return 0;
    }
}

void addV(TextEngineState& s, std::int64_t delta) {
    s.v = clampToInt(std::int64_t{s.v} + delta);
}

void newColumn(TextEngineState& s) {
    const int step = clampToInt(std::int64_t{textSize(s.params.data())} + s.tracking);
    s.columnPosition =
        clampToInt(std::int64_t{s.columnPosition} + (s.params[kParDirection] == 3 ? -step : step));
    s.v = 0;
    s.charactersInLine = 0;
}

// Moving past a line end (20) or paragraph end (30).
void newRow(TextEngineState& s, int t) {
    s.previousLineEnd = t;
    s.newLine = true;
    if (textVertical(s.params.data())) {
        newColumn(s);
        return;
    }
    if (s.fillerState == 2 && t == kTextLineEnd && !s.spans.empty()) {
        s.sameRow = true;  // the next span of the same line
        s.h = 0;
        return;
    }
    if (t == kTextParagraphEnd) addV(s, s.params[kParSpaceBefore]);
    if (s.verticalShares > 0 && (s.verticalMode == 3 || t == kTextParagraphEnd)) {
        const int share = s.verticalFree / s.verticalShares;
        s.verticalFree -= share;
        --s.verticalShares;
        addV(s, share);
    }
    addV(s, s.params[kParAutoLeading] ? s.maxDescent : s.params[kParLeading] / 4);
    if (!(s.flags & VelDB::kFlagTextOnPath)) s.h = 0;
    s.column = 0;
    s.maxAscent = s.ascent;
    s.maxDescent = s.descent;
    if (atEnd(s)) {
        addV(s, s.maxAscent);
        if (!(s.flags & VelDB::kFlagTextOnPath)) s.h = emptyLineH(s);
    }
}

void movePast(TextEngineState& s, int t) {
    switch (t) {
        case kTextStart:
            return;
        case kTextLineEnd:
        case kTextParagraphEnd:
            newRow(s, t);
            return;
        case kTextTab:
            s.previousLineEnd = kTextTab;
            s.h = clampToInt(std::int64_t{s.h} + s.advance);
            s.newLine = true;
            return;
        default:
            if (textVertical(s.params.data()) && t > 0)
                addV(s, s.verticalStep);
            else
                s.h = clampToInt(std::int64_t{s.h} + s.advance);
    }
}

// The share of the free space a space or a letter receives.
int takeShare(int& free, int& shares) {
    if (shares <= 0) return 0;
    const int share = free / shares;
    free -= share;
    --shares;
    return share;
}

int endText(TextEngineState& s) {
    s.advance = 0;
    return s.kind = kTextEnd;
}

// A vertical character in a shape: the column moves down by a line height,
// and to the next column, until the four corners of the character's cell lie
// inside the shape. False when the columns have left the shape.
bool fitColumnInShape(TextEngineState& s, int advance) {
    if (!s.inverted || !s.inverted->hasPoints()) return true;
    const auto box = s.inverted->getBoundingBox();
    const std::int64_t ov = s.text->originV, oh = s.text->originH;
    const std::int64_t size = std::max(1, textSize(s.params.data()));
    // One line height, but no more than 1024 tries down a column; and a
    // bounded number of tries in all (then the shape counts as full).
    const int step = clampToInt(std::max<std::int64_t>(
        {1, std::int64_t{s.ascent} + s.descent, (std::int64_t{box.highX} - box.lowX) / 1024}));
    constexpr int kMostTries = 1 << 16;
    for (int tries = 0; tries < kMostTries; ++tries) {
        const std::int64_t top = ov + s.v, left = oh + s.columnPosition;
        if (left > box.highY || left + size < box.lowY) return false;
        const std::int64_t corners[4][2] = {
            {top, left}, {top, left + size}, {top + advance, left}, {top + advance, left + size}};
        bool inside = true;
        for (const auto& c : corners)
            inside = inside && VelGen::insidePath(s.inverted, clampToInt(c[0]), clampToInt(c[1]));
        if (inside) return true;
        if (top > box.highX) {
            newColumn(s);
            s.v = clampToInt(std::max<std::int64_t>(0, box.lowX - ov));
        } else {
            addV(s, step);
        }
    }
    return false;
}

int readVertical(FontCaching& cache, TextEngineState& s, const unsigned char* itemStart, int kind) {
    const int* p = s.params.data();
    const int height = s.text->boxHeight;
    int advance = textAdvance(cache, p, kind == kTextDiscretionaryHyphen ? kTextHiddenHyphen : kind,
                              &s.tracking);
    if (kind == kTextDiscretionaryHyphen) kind = kTextHiddenHyphen;
    bool columnEnds = false;
    if (height > 0 && s.charactersInLine > 0) {
        if (p[kParColumnOverflow] == 1)
            columnEnds = *itemStart == kTextDiscretionaryHyphen &&
                         std::int64_t{s.v} + 2 * std::int64_t{textSize(p)} > height;
        else
            columnEnds = std::int64_t{s.v} + advance > height;
    }
    if (columnEnds) {
        // The item starts the next column: it is read again.
        s.cursor = itemStart;
        --s.counter;
        s.advance = 0;
        return s.kind = kTextParagraphEnd;
    }
    if ((s.flags & (VelDB::kFlagTextInShape | VelDB::kFlagTextOnPath)) == VelDB::kFlagTextInShape &&
        !fitColumnInShape(s, advance)) {
        s.ended = true;
        return endText(s);
    }
    if (textIsLetter(kind)) ++s.charactersInLine;
    s.advance = advance;
    s.verticalStep = advance;
    if (s.flags & VelDB::kFlagTextOnPath) {
        // Along a path a character takes its line's height.
        const bool automatic = p[kParAutoLeading] != 0;
        s.verticalStep =
            clampToInt((automatic ? std::int64_t{s.ascent} : std::int64_t{p[kParLeading]} * 3 / 4) +
                       (automatic ? std::int64_t{s.maxDescent} : p[kParLeading] / 4));
    }
    return s.kind = kind;
}

int readNext(FontCaching& cache, TextEngineState& s) {
    const unsigned char* itemStart = s.cursor;
    TextItem item;
    if (!textReadItem(cache, s.params[kParFont], s.cursor, s.end, item)) return endText(s);
    s.cursor += item.length;
    ++s.counter;
    if (item.code) {
        s.advance = 0;
        applyParameter(cache, s, item.parameter, item.value);
        return s.kind = -item.parameter;
    }
    int kind = item.kind;
    if (textVertical(s.params.data())) return readVertical(cache, s, itemStart, kind);
    if (s.newLine) {
        if (!textLayoutLine(cache, s, itemStart)) {
            s.ended = true;
            return endText(s);
        }
    }
    const bool lastOfLine = s.counter == s.breakAt;
    const bool inLine = s.breakAt < 0 || s.counter < s.breakAt;
    if (kind == kTextDiscretionaryHyphen) kind = lastOfLine ? int('-') : int(kTextHiddenHyphen);
    const int* p = s.params.data();
    int advance = kind == '-' && *itemStart == kTextDiscretionaryHyphen
                      ? textAdvance(cache, p, kTextDiscretionaryHyphen, &s.tracking)
                      : textAdvance(cache, p, kind, &s.tracking);
    if ((kind == kTextSpace || kind == kTextFlexibleSpace) && inLine)
        advance = clampToInt(std::int64_t{advance} + takeShare(s.spaceFree, s.spaceShares));
    const bool letter = textIsLetter(kind) && !(lastOfLine && kind == kTextSpace);
    if (letter) {
        if (s.charactersInLine > 0 && (inLine || lastOfLine)) {
            const int share = takeShare(s.letterFree, s.letterShares);
            s.h = clampToInt(std::int64_t{s.h} + (p[kParDirection] == 1 ? -std::int64_t{share} : share));
        }
        ++s.charactersInLine;
    }
    if (kind == kTextTab) {
        const std::int64_t target =
            std::int64_t{s.spanStart} + p[kParLeftIndent] + s.lineIndent + s.nextColumn;
        advance = p[kParDirection] == 1 ? 0 : clampToInt(std::max<std::int64_t>(0, target - s.h));
    } else if (p[kParDirection] == 1) {
        advance = clampToInt(-std::int64_t{advance});  // INT_MIN has no negative
    }
    s.advance = advance;
    return s.kind = kind;
}

void verticalPrepass(FontCaching& cache, TextEngineState& s) {
    const TextEngineState saved = s;
    const bool vertical = textVertical(s.params.data());
    int lineEnds = 0, paragraphEnds = 0;
    for (int kind = texcalnex(cache); kind != kTextEnd; kind = texcalnex(cache)) {
        if (kind == kTextLineEnd) ++lineEnds;
        if (kind == kTextParagraphEnd) {
            ++paragraphEnds;
            if (vertical) break;
        }
    }
    std::int64_t finalV = s.v;
    if (vertical) finalV += s.maxDescent;
    const int free = clampToInt(std::int64_t{s.text->boxHeight} - finalV);
    s = saved;
    calctopbot(cache);
    switch (s.params[kParVerticalAlignment]) {
        case 1:
            addV(s, free / 2);
            break;
        case 2:
            addV(s, free);
            break;
        case 3:
            s.verticalMode = 3;
            s.verticalFree = free;
            s.verticalShares = lineEnds + paragraphEnds;
            break;
        case 4:
            s.verticalMode = 4;
            s.verticalFree = free;
            s.verticalShares = paragraphEnds;
            break;
        default:
            break;
    }
}

// The h extent of the text laid out on one line with an identity matrix.
int naturalWidth(FontCaching& cache, VelDB::textyp* text) {
    const VelDB::mattyp saved = text->matrix;
    text->matrix = VelDB::mattyp{};
    VelSys::ql_rectangle<int> box{};
    CalculateTextBoundingBox(cache, text, nullptr, box);
    text->matrix = saved;
    return clampToInt(std::int64_t{box.highY} - box.lowY);
}

void startVerticalColumns(TextEngineState& s) {
    const int size = textSize(s.params.data());
    const int width = s.text->boxWidth;
    const int alignment = s.params[kParAlignment];
    const int direction = s.params[kParDirection];
    s.columnPosition = direction == 3 ? width : 0;
    if (width == 0) return;
    if (direction == 2) {
        if (alignment == 1) s.columnPosition += size / 2;
        if (alignment == 2) s.columnPosition += size;
    } else {
        if (alignment == 1) s.columnPosition -= size / 2;
        if (alignment != 2) s.columnPosition -= size;
    }
}

void startRuleAndLeader(TextEngineState& s) {
    const int* p = s.params.data();
    if (p[kParRule])
        s.rule = {true,          s.h, p[kParRuleOffset], p[kParRuleThickness], p[kParRuleDash],
                  p[kParRuleGap]};
    if (p[kParLeader])
        s.leader = {true,       s.h, p[kParFont], p[kParLeaderCharacter], p[kParLeaderSpacing],
                    textSize(p)};
}

}  // namespace

TextEngineState& textEngineState() {
    return gState;
}

TextCalculationScope::TextCalculationScope() : mSaved(std::make_unique<TextEngineState>(gState)) {
    gState = TextEngineState{};
}

TextCalculationScope::~TextCalculationScope() {
    releaseResources(gState);
    gState = std::move(*mSaved);
}

}  // namespace QuillonCore

using namespace QuillonCore;

void texcalini(FontCaching& cache, VelDB::textyp* text, VelDB::Path* path) {
    TextEngineState& s = gState;
    releaseResources(s);
    s = TextEngineState{};
    texparres(s.params.data());
    s.text = text;
    s.path = path;
    if (!text) {
        s.kind = kTextEnd;
        return;
    }
    // The low 24 bits, and the shape bit above them that the engine reads.
    if (path) s.flags = path->getRoot()->flags() & (0xFFFFFFu | VelDB::kFlagTextInShape);
    // Measured before this calculation's state is set up: the measurement
    // runs the engine in a scope of its own.
    const bool onPath = (s.flags & VelDB::kFlagTextOnPath) != 0;
    const int width = onPath ? naturalWidth(cache, text) : 0;
    if (path) s.inverted = patinv(path, text->matrix, text->originV, text->originH);

    s.cursor = text->GetBufferStart();
    s.end = text->GetBufferEnd();
    int alignment = 0;
    if (atEnd(s)) {
        if (auto fill = CallBackManager::Instance().Get<void(int*)>("texparful"))
            fill(s.params.data());
        s.kind = kTextEnd;
    } else {
        TextItem item;
        while (textReadItem(cache, s.params[kParFont], s.cursor, s.end, item) && item.code) {
            s.cursor += item.length;
            ++s.counter;
            if (item.parameter == kParAlignment) alignment = item.value;
            if (item.parameter < kTextParameterCount)
                s.params[static_cast<std::size_t>(item.parameter)] = item.value;
        }
    }
    calctopbot(cache);

    if (onPath) textPathStart(cache, s, width, alignment);
    if (s.flags & VelDB::kFlagTextInShape && !(s.flags & VelDB::kFlagTextOnPath)) {
        if (textVertical(s.params.data())) {
            s.params[kParVerticalAlignment] = 0;
        } else {
            s.v = textSize(s.params.data()) / 4;
            s.spans.clear();
            if (!textShapeStart(s)) {
                s.fillerState = -1;
                VelSys::debug("Can not start filler\n");
            }
        }
    } else if (text->boxHeight != 0 && s.params[kParVerticalAlignment] != 0 && s.kind != kTextEnd) {
        verticalPrepass(cache, s);
    }
    calctopbot(cache);
    if (textVertical(s.params.data())) startVerticalColumns(s);
    if (s.kind == kTextEnd) {
        if (text->boxHeight != 0) addV(s, std::int64_t{textSize(s.params.data())} * 3 / 4);
        s.h = emptyLineH(s);
    }
    startRuleAndLeader(s);
}

int texcalnex(FontCaching& cache) {
    TextEngineState& s = gState;
    if (s.kind == kTextEnd || !s.text) return kTextEnd;
    const int t = s.kind;
    if (t != kTextLineEnd && t != kTextStart && s.breakAt >= 0 && s.counter == s.breakAt) {
        // The line breaks after t; a space at the break takes no room.
        if (t != kTextSpace && t != kTextFlexibleSpace)
            s.h = clampToInt(std::int64_t{s.h} + s.advance);
        s.breakAt = -1;
        s.advance = 0;
        return s.kind = kTextLineEnd;
    }
    movePast(s, t);
    return readNext(cache, s);
}

void texcalexi() {
    releaseResources(gState);
    gState.fillerState = 1;
}

int* texcalpars() {
    return gState.params.data();
}

void textParameterSave(int* values) {
    texparcop(gState.params.data(), values);
}

void TextParameterRestore(FontCaching& cache, const int* values) {
    texparcop(values, gState.params.data());
    calctopbot(cache);
}

int texcalSize() {
    return textSize(gState.params.data());
}

int texcalpos() {
    return gState.counter;
}

int texcalline() {
    return gState.line;
}

void calctopbot(FontCaching& cache) {
    TextEngineState& s = gState;
    textMetrics(cache, s.params.data(), &s.ascent, &s.descent);
    s.maxAscent = std::max(s.maxAscent, s.ascent);
    s.maxDescent = std::max(s.maxDescent, s.descent);
}

int CalculateTextBoundingBox(FontCaching& cache, VelDB::textyp* text, VelDB::Path* path,
                             VelSys::ql_rectangle<int>& box) {
    if (!text || text->matrix.determinant() == 0) return 0;
    TextCalculationScope scope;
    texcalini(cache, text, path);
    int count = 0;
    bool any = false;
    VelSys::ql_rectangle<int> result{text->originV, text->originH, text->originV, text->originH};
    for (int kind = texcalnex(cache); kind != kTextEnd; kind = texcalnex(cache)) {
        if (kind < kTextSpace) continue;
        if (kind > kTextSpace) ++count;
        VelSys::ql_rectangle<int> cell{};
        texcalbox(cell);
        if (!any) {
            result = cell;
            any = true;
            continue;
        }
        result.lowX = std::min(result.lowX, cell.lowX);
        result.lowY = std::min(result.lowY, cell.lowY);
        result.highX = std::max(result.highX, cell.highX);
        result.highY = std::max(result.highY, cell.highY);
    }
    texcalexi();
    box = result;
    return count;
}
