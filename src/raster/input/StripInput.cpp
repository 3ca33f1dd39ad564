/*
 * Serves a strip's bytes from one block at a time. The block is either an in-place view of the
 * whole strip, or a chunk of up to kChunk bytes read from the file, with each byte's bit order
 * reversed when asked. begin sets the position and byte budget. read, skip, atEnd and
 * refillAndNext take bytes from the block and refill it from the file when it runs dry.
 */
#include "raster/input/StripInput.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace QuillonCore {

namespace {

constexpr std::int64_t kChunk = 64 * 1024;
// Reads of at least this many bytes bypass the block when it is empty.
constexpr int kDirectRead = 4096;

// Maps each byte to its bits in reverse order, for example 0x01 to 0x80 and 0x06 to 0x60.
const std::array<unsigned char, 256>& reversedBits() {
    static const auto table = [] {
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 256; ++i) {
            int r = 0;
            for (int b = 0; b < 8; ++b)
                if (i & (1 << b)) r |= 0x80 >> b;
            t[i] = static_cast<unsigned char>(r);
        }
        return t;
    }();
    return table;
}

}  // namespace

StripInput::StripInput(VelSys::fil* file, bool reverseBits)
    : mFile(file), mReverseBits(reverseBits), mFileEnd(VelSys::filgeteof64(file)) {}

void StripInput::begin(std::int64_t position, std::int64_t budget) {
    mNextPosition = position;
    // The budget is cut to the bytes left in the file. A position at or past the end gives an
    // empty strip.
    mRemaining =
        position >= mFileEnd ? 0 : std::clamp<std::int64_t>(budget, 0, mFileEnd - position);
    mAt = mLength = 0;
    // Reversed bits must be rewritten in a buffer, so those strips always go through the chunk
    // path.
    if (mRemaining == 0 || mReverseBits) return;
    const std::span<const unsigned char> inPlace = VelSys::filview(mFile, position, mRemaining);
    // A view shorter than the budget is not used, and the strip is read in chunks instead.
    if (inPlace.size() != static_cast<std::size_t>(mRemaining)) return;
    mData = inPlace.data();
    mLength = inPlace.size();
    // The whole strip is now the block, so refill finds nothing left to read.
    mNextPosition += mRemaining;
    mRemaining = 0;
}

bool StripInput::refill() {
    if (mRemaining <= 0) return false;
    mChunk.resize(static_cast<std::size_t>(std::min(mRemaining, kChunk)));
    mData = mChunk.data();
    mAt = 0;
    mLength = static_cast<std::size_t>(fetch(mChunk.data(), kChunk));
    return mLength > 0;
}

// Reads up to count bytes of the strip from the file into destination.
int StripInput::fetch(unsigned char* destination, std::int64_t count) {
    if (mRemaining <= 0) return 0;
    const int want = static_cast<int>(std::min(mRemaining, count));
    VelSys::filpos64(mFile, mNextPosition);
    const int got = VelSys::filrea(mFile, destination, want);
    // A failed or empty read ends the strip; later fetches return 0.
    if (got <= 0) {
        mRemaining = 0;
        return 0;
    }
    if (mReverseBits) {
        const auto& table = reversedBits();
        for (int i = 0; i < got; ++i) destination[i] = table[destination[i]];
    }
    mNextPosition += got;
    // A short read also ends the strip.
    mRemaining = got < want ? 0 : mRemaining - got;
    return got;
}

int StripInput::refillAndNext() {
    return refill() ? mData[mAt++] : -1;
}

int StripInput::read(unsigned char* destination, int count) {
    int done = 0;
    while (done < count) {
        // Large reads into an empty block go straight to the destination and skip the copy through
        // mChunk.
        if (mAt == mLength && destination && count - done >= kDirectRead) {
            const int got = fetch(destination + done, count - done);
            if (got == 0) break;
            done += got;
            continue;
        }
        if (mAt == mLength && !refill()) break;
        const int n = static_cast<int>(std::min<std::size_t>(count - done, mLength - mAt));
        // A null destination consumes the bytes without storing them.
        if (destination) std::memcpy(destination + done, mData + mAt, n);
        mAt += n;
        done += n;
    }
    return done;
}

void StripInput::skip(std::int64_t count) {
    while (count > 0) {
        // Skipping stops early, with no report, when the strip runs out.
        if (mAt == mLength && !refill()) return;
        const std::int64_t n =
            std::min<std::int64_t>(count, static_cast<std::int64_t>(mLength - mAt));
        mAt += static_cast<std::size_t>(n);
        count -= n;
    }
}

bool StripInput::atEnd() {
    // This may load the next chunk, which is why atEnd is not const.
    return mAt == mLength && !refill();
}

}  // namespace QuillonCore
