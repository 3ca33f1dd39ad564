// Laying out one line: where it starts and ends (the box, or a span of the
// shape), where it breaks, and how its free space is spread.

#include <algorithm>
#include <limits>

#include "fonts/FontCaching.h"
#include "platform/veldb/Path.h"
#include "platform/veldb/Text.h"
#include "platform/veldb/textyp.h"
#include "platform/velsys/Debug.h"
#include "text/Filler.h"
#include "text/TextEngine.h"
#include "text/TextEngineState.h"

namespace QuillonCore {

namespace {

// How a line ends and what it holds, measured without drawing.
struct LineFit {
    int items = 0;        // items of the line, the breaking one included
    bool broken = false;  // ends at a break opportunity (a line end follows)
    bool noFit = false;   // in a shape: not even one word fits
    std::int64_t width = 0;
    int spaces = 0;
    int flexibleSpaces = 0;
    int letters = 0;
    int endKind = kTextLineEnd;  // 20, 23, 30 or 31
    bool hyphen = false;         // ends in a shown hyphen
    // Set for a line ended by a tab: the first tab stop past it, where the next segment starts.
    std::int64_t tabColumn = 0;
    int maxAscent = 0;
    int maxDescent = 0;
};

// A break opportunity: the line as it would be when broken there.
struct Opportunity {
    bool set = false;
    int items = 0;
    std::int64_t width = 0;
    int spaces = 0;
    int flexibleSpaces = 0;
    int letters = 0;
    bool hyphen = false;
};

// Measures one line without drawing, on its own copy of the parameters so codes read here leave
// the engine's array alone, counting items, width, spaces and letters as it goes.
class LineMeasure {
  public:
    // available applies only when limited is set; inShape makes a line that cannot hold its first
    // word noFit instead of a forced break.
    LineMeasure(FontCaching& cache, const TextEngineState& s, std::int64_t available, bool limited,
                bool inShape)
        : mCache(cache),
          mParams(s.params),
          mAvailable(available),
          mLimited(limited),
          mInShape(inShape),
          mColumn(s.column) {
        mFit.maxAscent = s.ascent;
        mFit.maxDescent = s.descent;
    }

    LineFit measure(const unsigned char* at, const unsigned char* end);

  private:
    int advance(int kind) const { return textAdvance(mCache, mParams.data(), kind, nullptr); }
    Opportunity here(std::int64_t width, bool hyphen) const {
        return {true, mItems, width, mSpaces, mFlexible, mLetters, hyphen};
    }
    LineFit finish(int endKind) {
        mFit.items = mItems;
        mFit.width = mWidth;
        mFit.spaces = mSpaces;
        mFit.flexibleSpaces = mFlexible;
        mFit.letters = mLetters;
        mFit.endKind = endKind;
        return mFit;
    }
    LineFit breakAt(const Opportunity& o) {
        mFit.items = o.items;
        mFit.width = o.width;
        mFit.spaces = o.spaces;
        mFit.flexibleSpaces = o.flexibleSpaces;
        mFit.letters = o.letters;
        mFit.hyphen = o.hyphen;
        mFit.broken = true;
        mFit.endKind = kTextLineEnd;
        return mFit;
    }
    void applyCode(const TextItem& item);
    std::int64_t tabStop(std::int64_t position) const;
    bool compressible(const Opportunity& o) const;
    // Whether the line taken up to here shrinks its spaces enough.
    bool compressionHolds(std::int64_t width, int spaces) const;

    FontCaching& mCache;
    std::array<int, kTextParameterCount> mParams;
    std::int64_t mAvailable;
    bool mLimited;
    bool mInShape;
    int mColumn;
    LineFit mFit;
    int mItems = 0;
    std::int64_t mWidth = 0;
    int mSpaces = 0;
    int mFlexible = 0;
    int mLetters = 0;
};

void LineMeasure::applyCode(const TextItem& item) {
    if (item.parameter >= kTextParameterCount) return;
    mParams[static_cast<std::size_t>(item.parameter)] = item.value;
    if (item.parameter == kParHorizontalMove) mWidth += item.value;
    if (item.parameter == kParSize || item.parameter == kParFont ||
        item.parameter == kParSizeOverride) {
        int ascent = 0, descent = 0;
        textMetrics(mCache, mParams.data(), &ascent, &descent);
        mFit.maxAscent = std::max(mFit.maxAscent, ascent);
        mFit.maxDescent = std::max(mFit.maxDescent, descent);
    }
}

std::int64_t LineMeasure::tabStop(std::int64_t position) const {
    // Stops are tried in index order and the first past position wins: stops 100 and 200 from
    // position 150 give 200. With none past it, position comes back and the tab adds no width.
    for (int k = kParFirstTabStop; k <= kParLastTabStop; ++k)
        if (mParams[static_cast<std::size_t>(k)] > position)
            return mParams[static_cast<std::size_t>(k)];
    return position;
}

bool LineMeasure::compressible(const Opportunity& o) const {
    // Only justified alignments (3 and up) with ordinary spaces and no flexible space shrink
    // spaces to pull an overflowing word in.
    return mParams[kParAlignment] >= 3 && o.spaces > 0 && o.flexibleSpaces == 0;
}

bool LineMeasure::compressionHolds(std::int64_t width, int spaces) const {
    if (spaces <= 0) return false;
    // Each space must take an even share of the overflow and may give up 100 % minus the minimum
    // word spacing of its width: an overflow of 31 over 3 spaces needs a shrink above 10.
    const std::int64_t overflow = width - mAvailable;
    const std::int64_t space = advance(kTextSpace);
    const std::int64_t shrink = textScale(
        mParams.data(), space, kTextPercent100 - mParams[kParMinWordSpacing], kTextPercent100);
    return overflow / spaces < shrink;
}

LineFit LineMeasure::measure(const unsigned char* at, const unsigned char* end) {
    Opportunity last;       // the last opportunity that fits
    Opportunity tentative;  // the opportunity before an overflowing word being compressed
    bool compressing = false;
    TextItem item;
    while (textReadItem(mCache, mParams[kParFont], at, end, item)) {
        at += item.length;
        if (item.code) {
            ++mItems;
            applyCode(item);
            continue;
        }
        const int kind = item.kind;
        if (kind == kTextParagraphEnd) break;
        ++mItems;
        if (kind == kTextTab) {
            mFit.tabColumn = tabStop(mColumn + mWidth);
            return finish(kTextTab);
        }
        if (kind == kTextSpace || kind == kTextFlexibleSpace) {
            // While compressing, the first space ends the overflowing word: it is left out for the
            // test and counted back only if the line keeps the word.
            if (compressing) {
                --mItems;
                if (compressionHolds(mWidth, mSpaces)) {
                    ++mItems;
                    return breakAt(here(mWidth, false));
                }
                return breakAt(tentative);
            }
            // Taken after the space's item count but before its space and letter counts, so a
            // break here consumes the space.
            const Opportunity o = here(mWidth, false);
            if (kind == kTextSpace)
                ++mSpaces;
            else
                ++mFlexible;
            ++mLetters;
            // The space itself is counted before its width: the line broken
            // here leaves it out.
            last = {true, mItems, o.width, o.spaces, o.flexibleSpaces, o.letters, false};
            mWidth += advance(kind);
            continue;
        }
        if (kind == kTextDiscretionaryHyphen) {
            // A break here shows a hyphen, so the opportunity's width includes it but the running
            // width does not; it counts only if the hyphen fits.
            const std::int64_t withHyphen = mWidth + advance(kTextDiscretionaryHyphen);
            if (!compressing && (!mLimited || withHyphen <= mAvailable)) {
                last = here(withHyphen, true);
                ++last.letters;
            }
            continue;
        }
        const int width = advance(kind);
        // On overflow: break at the last opportunity, or start compressing if its spaces may
        // shrink; in a shape with no opportunity the line does not fit; otherwise break before
        // this character, unless nothing counted as a letter is on the line yet, in which case the
        // character is taken despite the overflow.
        if (mLimited && !compressing && mWidth + width > mAvailable) {
            if (last.set) {
                if (!compressible(last)) return breakAt(last);
                tentative = last;
                compressing = true;
            } else if (mInShape) {
                mFit.noFit = true;
                return mFit;
            } else if (mLetters > 0) {
                --mItems;  // breaks before this character
                Opportunity o = here(mWidth, false);
                o.items = mItems;
                return breakAt(o);
            }
        }
        mWidth += width;
        if (textIsLetter(kind)) ++mLetters;
        // A character with a kind above 255 leaves a break opportunity after it and, while
        // compressing, ends the overflowing word.
        if (kind > 255 && !compressing) last = here(mWidth, false);
        if (kind > 255 && compressing) {
            if (compressionHolds(mWidth, mSpaces)) return breakAt(here(mWidth, false));
            return breakAt(tentative);
        }
    }
    // The text ran out while compressing: the word stays only if the spaces shrink enough.
    if (compressing && !compressionHolds(mWidth, mSpaces)) return breakAt(tentative);
    return finish(at < end && *at == kTextParagraphEnd ? kTextParagraphEnd : kTextEnd);
}

// The spans of the shape on line v, left to right.
bool readSpans(TextEngineState& s, int v) {
    // Spans come only once textShapeStart has set fillerState to 2. The filler advances only for a
    // v past the last line read; a failure sets fillerState to -1, so every later call returns
    // false.
    if (s.fillerState != 2 || !s.filler) return false;
    if (v > s.fillerV) {
        if (Filler::NextLine(*s.filler, v) < 0) {
            s.fillerState = -1;
            return false;
        }
        s.fillerV = v;
    }
    const std::vector<int> crossings = s.filler->Crossings();
    if (crossings.size() % 2 != 0) VelSys::debug("Bug while filling textbox\n");
    // At most 9 spans are kept, and only pairs more than 2 apart, so each trimmed span keeps some
    // width: crossings 10 and 50 give 11 to 49, while 10 and 12 are dropped.
    s.spans.clear();
    // Crossings are rounded to the nearest unit: one unit in from each keeps
    // the span inside the shape.
    for (std::size_t i = 0; i + 1 < crossings.size() && s.spans.size() < 9; i += 2)
        if (std::int64_t{crossings[i + 1]} - crossings[i] > 2)
            s.spans.push_back({crossings[i] + 1, crossings[i + 1] - 1});
    return true;
}

// Ascent plus descent under auto leading (8 and 2 give 10), else the leading; at least 1 so the
// shape search always moves on.
int lineStep(const TextEngineState& s) {
    const int* p = s.params.data();
    const std::int64_t height =
        p[kParAutoLeading] ? std::int64_t{s.ascent} + s.descent : p[kParLeading];
    return clampToInt(std::max<std::int64_t>(1, height));
}

// k is how the previous line ended. A positive indent applies only after a paragraph end; a
// negative, hanging one applies, made positive, to the other lines, with int's minimum mapped to
// its maximum as it cannot be negated: -20 gives 20 after a line break.
int lineIndent(const int* p, int k) {
    const int indent = p[kParFirstLineIndent];
    if (indent > 0 && k == kTextParagraphEnd) return indent;
    if (indent < 0 && k != kTextParagraphEnd)
        return indent == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                         : -indent;
    return 0;
}

// free is negative when the line overflows; sets the state's space and letter shares and the h
// offset.
void spreadFreeSpace(FontCaching& cache, TextEngineState& s, const LineFit& fit, std::int64_t free,
                     std::int64_t& offset) {
    const int* p = s.params.data();
    s.spaceFree = s.spaceShares = s.letterFree = s.letterShares = 0;
    s.flexibleLine = fit.flexibleSpaces > 0;
    offset = 0;
    if (s.flexibleLine) {
        s.spaceFree = clampToInt(free);
        s.spaceShares = fit.flexibleSpaces;
        return;
    }
    int alignment = p[kParAlignment];
    if (p[kParDirection] == 1 && (alignment == 0 || alignment == 2)) alignment = 2 - alignment;
    bool justify = false;
    switch (alignment) {
        case 1:
            offset = free / 2;
            return;
        case 2:
            offset = free;
            return;
        case 3:
            // Only lines broken at an opportunity or ending in a shown hyphen, so a paragraph's
            // last line stays ragged.
            justify = fit.endKind == kTextLineEnd || fit.hyphen;
            break;
        case 4:
            justify = s.path || s.text->boxHeight != 0 || s.text->boxWidth != 0;
            break;
        default:
            return;
    }
    if (!justify || free == 0) return;
    // Spaces grow at most to the largest word spacing; the rest goes
    // between the letters. A line that overflows shrinks its spaces.
    std::int64_t forSpaces = fit.spaces > 0 ? free : 0;
    // Free 100 over 4 spaces allowed 10 more each: spaces take 40, letters the other 60. The cap
    // holds only with more than one letter; a negative cap becomes 0.
    if (free > 0 && fit.spaces > 0) {
        const std::int64_t space = textAdvance(cache, p, kTextSpace, nullptr);
        const std::int64_t most =
            std::int64_t{fit.spaces} *
            textScale(p, space, std::int64_t{p[kParMaxWordSpacing]} - kTextPercent100,
                      kTextPercent100);
        if (most < free && fit.letters > 1) forSpaces = std::max<std::int64_t>(0, most);
    }
    if (fit.spaces > 0) {
        s.spaceFree = clampToInt(forSpaces);
        s.spaceShares = fit.spaces;
    }
    const std::int64_t forLetters = free - forSpaces;
    // Letters minus one gaps; without spaces, letters take all the free space.
    if (forLetters != 0 && fit.letters > 1) {
        s.letterFree = clampToInt(forLetters);
        s.letterShares = fit.letters - 1;
    }
}

}  // namespace

// Places the next line: moves v, picks its span, measures it, spreads its free space and sets h;
// false when a shape has no more room. The previous line's end kind decides the indent and whether
// a tab segment continues the line.
bool textLayoutLine(FontCaching& cache, TextEngineState& s, const unsigned char* itemStart) {
    const int* p = s.params.data();
    const int k = s.previousLineEnd;
    const bool onPath = (s.flags & VelDB::kFlagTextOnPath) != 0;
    const bool inShape = s.fillerState == 2;
    s.lineMovedV = false;
    // v moves by the ascent under auto leading, else 3/4 of the leading (12 gives 9); not after a
    // tab, within a row, on a path, or for a text with no box height still at v 0.
    if (k != kTextTab && !s.sameRow && !onPath && !(s.text->boxHeight == 0 && s.v == 0)) {
        s.v = clampToInt(std::int64_t{s.v} +
                         (p[kParAutoLeading] ? s.ascent : std::int64_t{p[kParLeading]} * 3 / 4));
        s.lineMovedV = true;
    }
    if (k != kTextTab) {
        s.lineIndent = lineIndent(p, k);
        s.column = 0;
        ++s.line;
    } else {
        s.column = clampToInt(s.nextColumn);
    }
    s.sameRow = false;

    LineFit fit;
    // A shape that gives no room ends the text: the search moves down by at
    // least one unit a line and stops below the shape.
    bool keepSpan = k == kTextTab;  // a tab segment stays in its line's span
    for (;;) {
        if (!inShape) {
            s.spanStart = 0;
            s.spanEnd = s.text->boxWidth;
        } else if (!keepSpan) {
            if (s.spans.empty() && !readSpans(s, s.v)) return false;
            if (s.spans.empty()) {
                // No span on this line: step on and retry until v passes the shape's bottom or the
                // filler is exhausted.
                if (s.v > s.shapeBottom || s.filler->Exhausted()) return false;
                s.v = clampToInt(std::int64_t{s.v} + lineStep(s));
                continue;
            }
            s.spanStart = s.spans.front().start;
            s.spanEnd = s.spans.front().end;
            s.spans.erase(s.spans.begin());
        }
        const std::int64_t start =
            std::int64_t{s.spanStart} + p[kParLeftIndent] + s.column + s.lineIndent;
        const std::int64_t lineEnd = std::int64_t{s.spanEnd} - p[kParRightIndent];
        const bool limited = !onPath && (inShape || s.text->boxWidth != 0);
        LineMeasure measure(cache, s, lineEnd - start, limited, inShape);
        fit = measure.measure(itemStart, s.end);
        if (!fit.noFit && onPath) break;  // h runs on along the path; the start distance aligns
        if (!fit.noFit) {
            std::int64_t offset = 0;
            spreadFreeSpace(cache, s, fit, lineEnd - start - fit.width, offset);
            if (p[kParDirection] == 1)
                s.h = clampToInt(std::int64_t{s.spanEnd} - p[kParRightIndent] - s.column - offset);
            else
                s.h = clampToInt(start + offset);
            break;
        }
        // Nothing fits this span: try the line's next one, stepping on once the line has none
        // left.
        keepSpan = false;
        if (s.spans.empty()) s.v = clampToInt(std::int64_t{s.v} + lineStep(s));
    }
    // v first moved by the ascent so far; a larger font in the line pushes it on by the
    // difference: 10 then 14 adds 4.
    if (p[kParAutoLeading] && s.lineMovedV && fit.maxAscent > s.ascent)
        s.v = clampToInt(std::int64_t{s.v} + fit.maxAscent - s.ascent);
    s.maxAscent = std::max(s.maxAscent, fit.maxAscent);
    s.maxDescent = std::max(s.maxDescent, fit.maxDescent);
    s.nextColumn = clampToInt(fit.tabColumn);
    // The item being read is item number s.counter.
    s.breakAt = fit.broken ? s.counter + fit.items - 1 : -1;
    s.charactersInLine = 0;
    s.newLine = false;
    // Rules and leaders restart at the new line's h, so each line draws its own piece.
    if (s.rule.on) s.rule.startH = s.h;
    if (s.leader.on) s.leader.startH = s.h;
    return true;
}

// The filler receives the inverted path as its single contour, then no more contours; on failure
// it is stopped and false returned.
bool textShapeStart(TextEngineState& s) {
    if (!s.inverted || !s.inverted->hasPoints()) return false;
    VelDB::Path* shape = s.inverted;
    s.shapeBottom = shape->getBoundingBox().highX;
    bool given = false;
    s.filler =
        Filler::StartFiller([shape, given](envstr&, VelDB::PathSegment** path, int* top) mutable {
            if (given) {
                *path = nullptr;
                *top = envstr::kNoMoreContours;
                return;
            }
            given = true;
            *path = shape;
            *top = shape->getBoundingBox().lowX;
        });
    if (!s.filler || s.filler->Failed()) {
        textShapeStop(s);
        return false;
    }
    s.fillerState = 2;
    s.fillerV = std::numeric_limits<int>::min();
    return true;
}

void textShapeStop(TextEngineState& s) {
    Filler::StopFiller(s.filler);
    s.filler = nullptr;
    s.spans.clear();
}

}  // namespace QuillonCore
