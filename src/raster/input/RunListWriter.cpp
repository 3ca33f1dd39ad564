#include "raster/input/RunListWriter.h"

#include <cstdint>
#include <cstring>

namespace QuillonCore {

namespace {

class RunSink {
  public:
    RunSink(unsigned char* runs, int capacityBytes)
        : mRuns(runs), mSlots(capacityBytes > 0 ? capacityBytes / 4 : 0) {}

    // Writes a value when a slot for it and one for the terminator remain.
    bool put(std::int32_t value) {
        if (mUsed + 2 > mSlots) return false;
        store(mUsed++, value);
        return true;
    }
    bool finish() {
        if (mSlots < 1) return false;
        store(mUsed, kRunListTerminator);
        return true;
    }
    // As put; on overflow the list is cut back to whole pairs and terminated.
    bool putOrCut(std::int32_t value) {
        if (put(value)) return true;
        if (mUsed & 1) --mUsed;
        finish();
        return false;
    }

  private:
    void store(int slot, std::int32_t value) { std::memcpy(mRuns + 4 * slot, &value, 4); }
    unsigned char* mRuns;
    int mSlots;
    int mUsed = 0;
};

}  // namespace

bool encodeRunList(unsigned char* runs, int capacityBytes, const unsigned char* bits, int width,
                   int polarity) {
    if (!runs) return false;
    RunSink sink(runs, capacityBytes);
    const unsigned char flip = polarity == 0 ? 0xFF : 0x00;
    bool inside = false;
    int x = 0;
    while (x < width) {
        const unsigned char byte = static_cast<unsigned char>(bits[x >> 3] ^ flip);
        // Whole bytes that do not change the state are skipped eight at a time.
        if ((x & 7) == 0 && x + 8 < width && byte == (inside ? 0xFF : 0x00)) {
            x += 8;
            continue;
        }
        const bool set = (byte >> (7 - (x & 7))) & 1;
        if (set != inside) {
            if (!sink.putOrCut(set ? x : x - 1)) return false;
            inside = set;
        }
        ++x;
    }
    if (inside && !sink.putOrCut(width - 1)) return false;
    if (!sink.finish()) return false;
    return true;
}

bool encodeRunListFromToggles(unsigned char* runs, int capacityBytes, std::span<const int> toggles,
                              int width, bool startsSet) {
    if (!runs) return false;
    RunSink sink(runs, capacityBytes);
    std::size_t i = 0;
    bool inside = startsSet;
    // A toggle at 0 in a row that starts set leaves the first pixel clear.
    if (inside && !toggles.empty() && toggles[0] == 0) {
        inside = false;
        i = 1;
    }
    if (inside && !sink.putOrCut(0)) return false;
    for (; i < toggles.size(); ++i) {
        if (!sink.putOrCut(inside ? toggles[i] - 1 : toggles[i])) return false;
        inside = !inside;
    }
    if (inside && !sink.putOrCut(width - 1)) return false;
    return sink.finish();
}

}  // namespace QuillonCore
