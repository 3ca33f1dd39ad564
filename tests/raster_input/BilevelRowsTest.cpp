/*
 * Checks the bilevel row helpers. bwtorun and encodeRunList write a row as int32 pairs (the first
 * and last pixel of each run) followed by kRunListTerminator, within a fixed capacity, and
 * encodeRunListFromToggles must produce the same bytes from colour-change positions. A list that
 * does not fit is cut to whole runs, still terminated, and one "OUT OF MEMORY" is said. graytobw
 * thresholds gray bytes into packed bits in place; pixcompressto1bit packs nonzero bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "raster/input/RunListWriter.h"
#include "raster/input/pixreatyp.h"
#include "services/Localization.h"
#include "support/TestSupport.h"

using namespace QuillonCore;
using Ints = std::vector<std::int32_t>;

namespace {

constexpr std::int32_t kEnd = kRunListTerminator;
// Fills the bytes past the capacity; these must come back unchanged.
constexpr unsigned char kGuard = 0xA5;

// Runs bwtorun into a buffer of `capacity` bytes followed by guard bytes and
// returns the complete int32 values written (guard bytes must stay).
Ints runs(const std::vector<unsigned char>& bits, int width, int polarity, int capacity) {
    std::vector<unsigned char> buffer(capacity + 8, kGuard);
    bwtorun(buffer.data(), capacity, bits.data(), width, polarity);
    for (int i = capacity; i < capacity + 8; ++i) EXPECT_EQ(buffer[i], kGuard) << "byte " << i;
    Ints out;
    // Reads only whole 4-byte values inside the capacity, up to the terminator; capacity 7, for
    // example, yields one value.
    for (int i = 0; i + 4 <= capacity; i += 4) {
        std::int32_t v;
        std::memcpy(&v, buffer.data() + i, 4);
        out.push_back(v);
        if (v == kEnd) break;
    }
    return out;
}

}  // namespace

// Polarity 1 lists runs of set bits and polarity 0 runs of clear bits, most significant bit first:
// 0x0F 0xF0 is clear 0-3, set 4-11, clear 12-15. Bits past the width are ignored, so 0xFF at width
// 3 gives 0 to 2.
TEST(RunLists, RunsOfSetPixels) {
    struct Case {
        std::vector<unsigned char> bits;
        int width, polarity;
        Ints expected;
    } cases[] = {
        {{0x0F, 0xF0}, 16, 1, {4, 11, kEnd}},
        {{0x0F, 0xF0}, 16, 0, {0, 3, 12, 15, kEnd}},
        {{0x00, 0x00, 0x00}, 24, 1, {kEnd}},
        {{0xFF, 0xFF, 0xFF}, 24, 1, {0, 23, kEnd}},
        {{0xFF, 0xFF, 0x80}, 17, 1, {0, 16, kEnd}},
        {{0x00, 0x01, 0xFF, 0xFF, 0x00}, 40, 1, {15, 31, kEnd}},
        {{0xFF}, 3, 1, {0, 2, kEnd}},
    };
    for (const Case& c : cases) EXPECT_EQ(runs(c.bits, c.width, c.polarity, 64), c.expected);
}

// Two runs plus the terminator take 20 bytes. With less room only the runs that fit are kept, with
// a terminator after them: 12 to 19 bytes hold one run, 4 to 11 the terminator alone and 0 to 3
// nothing. Each short case says one message.
TEST(RunLists, NeverWritePastTheCapacityAndReport101OnOverflow) {
    const std::vector<unsigned char> twoRuns = {0x0F, 0xF0};  // polarity 0: 0-3 and 12-15
    LocalizationInitialize();
    struct Case {
        int capacity;
        bool fits;
        Ints written;  // complete values inside the capacity
    } cases[] = {
        {0, false, {}},
        {3, false, {}},
        {4, false, {kEnd}},
        {7, false, {kEnd}},
        {8, false, {kEnd}},
        {12, false, {0, 3, kEnd}},
        {16, false, {0, 3, kEnd}},
        {19, false, {0, 3, kEnd}},
        {20, true, {0, 3, 12, 15, kEnd}},
        {23, true, {0, 3, 12, 15, kEnd}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        QuillonTest::MessageRecorder recorder;
        EXPECT_EQ(runs(twoRuns, 16, 0, c.capacity), c.written);
        ASSERT_EQ(recorder.said().size(), c.fits ? 0u : 1u);
        if (!c.fits) {
            EXPECT_EQ(recorder.said()[0].text, "OUT OF MEMORY");
        }
    }
    // One run fits exactly in 12 bytes.
    QuillonTest::MessageRecorder recorder;
    EXPECT_EQ(runs({0x0F, 0x00}, 16, 1, 12), (Ints{4, 7, kEnd}));
    EXPECT_TRUE(recorder.said().empty());
}

// Fax rows are turned into run lists from their changing elements: the list
// and its overflow must be those of the drawn row, byte for byte.
TEST(RunLists, FromTogglesAsFromTheDrawnRow) {
    struct Case {
        std::vector<int> toggles;
        int width;
    } cases[] = {
        {{}, 8},  {{0}, 8},      {{0, 8}, 16},         {{3}, 8},
        {{7}, 8}, {{5, 12}, 17}, {{1, 9, 10, 16}, 17}, {{0, 1, 2, 3, 4, 5, 6, 7}, 8},
    };
    for (const Case& c : cases)
        for (const bool startsSet : {false, true}) {
            // Draws the row from the toggles: a pixel is set when the count of toggles at or
            // before it is odd, flipped when startsSet. With toggles {3} at width 8 this sets
            // pixels 3 to 7.
            std::vector<unsigned char> bits((c.width + 7) / 8, 0);
            for (int x = 0; x < c.width; ++x) {
                const auto before = std::upper_bound(c.toggles.begin(), c.toggles.end(), x);
                if (startsSet != ((before - c.toggles.begin()) & 1))
                    bits[x >> 3] |= static_cast<unsigned char>(0x80 >> (x & 7));
            }
            // Tries every capacity from 0 to room for the longest list, so each possible cut is
            // compared.
            for (int capacity = 0; capacity <= 4 * (c.width + 2); ++capacity) {
                SCOPED_TRACE(testing::Message() << "width " << c.width << " starts set "
                                                << startsSet << " capacity " << capacity);
                // Both buffers start as the same guard bytes, so the comparison also covers the
                // bytes past the capacity.
                std::vector<unsigned char> drawn(capacity + 8, kGuard), direct(drawn);
                const bool fits = encodeRunList(drawn.data(), capacity, bits.data(), c.width, 1);
                EXPECT_EQ(encodeRunListFromToggles(direct.data(), capacity, c.toggles, c.width,
                                                   startsSet),
                          fits);
                ASSERT_EQ(direct, drawn);
            }
        }
}

// With the default threshold, values up to 127 become set bits and values from 128 up stay clear.
// 127,128,0,255,100,200,50,150 packs as 10101010, or 0xAA, and the ninth value, 127, gives 0x80.
TEST(BilevelRows, ThresholdAndPacking) {
    std::vector<unsigned char> gray = {127, 128, 0, 255, 100, 200, 50, 150, 127};
    graytobw(gray.data(), 9);
    EXPECT_EQ(gray[0], 0xAA);
    EXPECT_EQ(gray[1], 0x80) << "last partial byte has its low bits clear";
    const int saved = gTreshold;
    gTreshold = 80;  // limit 51
    gray = {51, 52};
    graytobw(gray.data(), 2);
    EXPECT_EQ(gray[0], 0x80);
    // gTreshold is global; restoring it keeps later tests on the default.
    gTreshold = saved;

    // Each nonzero byte becomes a set bit: 1,0,0,0,0,0,0,1 packs as 0x81, and 5,0 as 0x80.
    std::vector<unsigned char> bytes = {1, 0, 0, 0, 0, 0, 0, 1, 5, 0};
    pixcompressto1bit(bytes.data(), 10);
    EXPECT_EQ(bytes[0], 0x81);
    EXPECT_EQ(bytes[1], 0x80);
}
