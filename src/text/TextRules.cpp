// Rules (underline-style bands) and leaders (a character repeated along the
// line) for the caller to draw.

#include <algorithm>
#include <cmath>

#include "fonts/FontCaching.h"
#include "text/TextEngine.h"
#include "text/TextEngineState.h"

namespace QuillonCore {

namespace {

using DrawPolygon = std::function<void(int, const int*)>;
using DrawCharacter = std::function<void(int, int, int)>;

// Draws a band as a closed polygon of five points, the first repeated, each mapped through
// textTransform.
void drawBand(const TextEngineState& s, double top, double bottom, double from, double to,
              const DrawPolygon& draw) {
    const double v[5] = {top, top, bottom, bottom, top};
    const double h[5] = {from, to, to, from, from};
    int points[10];
    for (int i = 0; i < 5; ++i) textTransform(s, v[i], h[i], &points[2 * i], &points[2 * i + 1]);
    draw(5, points);
}

// Multiples of a period in h from the first at or after `from`.
std::int64_t firstMultiple(std::int64_t from, std::int64_t period) {
    // Rounds up for either sign, since division truncates toward zero: from 7 with period 5 gives
    // 10, from -7 gives -5. period must be positive.
    std::int64_t q = from / period;
    if (q * period < from) ++q;
    return q * period;
}

// Whether one more dash or leader character may be drawn (counting it).
bool takeRuleItem(TextEngineState& s, int drawnThisEmission) {
    // Two caps: dashes or characters per emission, and in all for the calculation.
    if (drawnThisEmission >= kMaxRuleItemsPerEmission ||
        s.ruleItemsDrawn >= kMaxRuleItemsPerCalculation)
        return false;
    ++s.ruleItemsDrawn;
    return true;
}

void emitRule(TextEngineState& s, const DrawPolygon& draw) {
    const TextRuleState& r = s.rule;
    // Nothing without a callback or when h has not moved since the rule began.
    if (!draw || s.h == r.startH) return;
    // The band sits offset from the baseline, thickness tall.
    const double bottom = double(s.v) - r.offset;
    const double top = bottom - r.thickness;
    const std::int64_t from = std::min(r.startH, s.h), to = std::max(r.startH, s.h);
    if (r.dash <= 0 || r.gap <= 0) {
        drawBand(s, top, bottom, double(from), double(to), draw);
        return;
    }
    const std::int64_t period = std::int64_t{r.dash} + r.gap;
    // The dash that began before `from` shows its clipped end.
    std::int64_t at = firstMultiple(from, period);
    // Dash 4, gap 6 from 13: the first multiple is 20, but the dash at 10 runs to 14, past 13, so
    // drawing starts at 10, clipped to 13 to 14.
    if (at - period + r.dash > from) at -= period;
    for (int n = 0; at < to && takeRuleItem(s, n); at += period, ++n) {
        const std::int64_t a = std::max(at, from), b = std::min(at + r.dash, to);
        if (a < b) drawBand(s, top, bottom, double(a), double(b), draw);
    }
}

void emitLeader(FontCaching& cache, TextEngineState& s, const DrawCharacter& draw) {
    const TextLeaderState& l = s.leader;
    if (!draw || l.period <= 0) return;
    std::array<int, kTextParameterCount> p = s.params;
    p[kParFont] = l.font;
    p[kParSize] = l.size;
    p[kParSizeOverride] = 0;
    const std::int64_t w = std::abs(textAdvance(cache, p.data(), l.character, nullptr));
    // The cache is switched to the leader's font while drawing and back to the text's font after.
    ChangeFont(cache, l.font);
    const std::int64_t from = std::min(l.startH, s.h), to = std::max(l.startH, s.h);
    std::int64_t at = firstMultiple(from, l.period);
    // Only whole characters that end by to are drawn, one per period.
    for (int n = 0; at + w <= to && takeRuleItem(s, n); at += l.period, ++n) {
        int v = 0, h = 0;
        textTransform(s, double(s.v) - s.params[kParBaselineShift], double(at), &v, &h);
        draw(v, h, l.character);
    }
    ChangeFont(cache, s.params[kParFont]);
}

void startRule(TextEngineState& s) {
    const int* p = s.params.data();
    s.rule = {true, s.h, p[kParRuleOffset], p[kParRuleThickness], p[kParRuleDash], p[kParRuleGap]};
}

void startLeader(TextEngineState& s) {
    const int* p = s.params.data();
    s.leader = {true, s.h, p[kParFont], p[kParLeaderCharacter], p[kParLeaderSpacing], textSize(p)};
}

}  // namespace

}  // namespace QuillonCore

using namespace QuillonCore;

// Called for each kind the calculation reads: negated parameter indices start, stop or restart
// rules and leaders, and any kind of zero or more draws the open ones up to the current h.
void texcalrul(FontCaching& cache, int kind, std::function<void(int, const int*)> drawPolygon,
               std::function<void(int, int, int)> drawCharacter) {
    TextEngineState& s = textEngineState();
    const int* p = s.params.data();
    switch (kind) {
        case -kParRule:
            // Turning on starts at h; turning off draws the piece so far.
            if (p[kParRule] && !s.rule.on)
                startRule(s);
            else if (!p[kParRule] && s.rule.on) {
                emitRule(s, drawPolygon);
                s.rule.on = false;
            }
            return;
        case -kParRuleOffset:
        case -kParRuleThickness:
        case -kParRuleDash:
        case -kParRuleGap:
            // A changed rule value closes the current piece with the old values and starts a new
            // one at h.
            if (!s.rule.on) return;
            emitRule(s, drawPolygon);
            startRule(s);
            return;
        case -kParLeader:
            if (p[kParLeader] && !s.leader.on)
                startLeader(s);
            else if (!p[kParLeader] && s.leader.on) {
                emitLeader(cache, s, drawCharacter);
                s.leader.on = false;
            }
            return;
        case -kParLeaderCharacter:
        case -kParLeaderSpacing:
            if (!s.leader.on) return;
            emitLeader(cache, s, drawCharacter);
            startLeader(s);
            return;
        default:
            // Other codes draw nothing: emitting at each of them as well
            // as at the line end would draw the same part twice.
            if (kind < 0) return;
            if (s.rule.on) emitRule(s, drawPolygon);
            if (s.leader.on) emitLeader(cache, s, drawCharacter);
    }
}
