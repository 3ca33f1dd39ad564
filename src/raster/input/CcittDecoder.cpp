#include "raster/input/CcittDecoder.h"

#include <algorithm>
#include <cstring>

namespace QuillonCore {

namespace {

constexpr int kNoData = -3;
constexpr int kInvalid = -4;
constexpr int kSentinels = 3;
constexpr int kFirstRowSize = 256;  // changing elements kept before the rows ask for more

void setBits(unsigned char* bits, int from, int to) {
    if (from >= to) return;
    const int firstByte = from >> 3, lastByte = (to - 1) >> 3;
    const unsigned char head = static_cast<unsigned char>(0xFF >> (from & 7));
    const unsigned char tail = static_cast<unsigned char>(0xFF << (7 - ((to - 1) & 7)));
    if (firstByte == lastByte) {
        bits[firstByte] |= head & tail;
        return;
    }
    bits[firstByte] |= head;
    std::memset(bits + firstByte + 1, 0xFF, static_cast<std::size_t>(lastByte - firstByte - 1));
    bits[lastByte] |= tail;
}

}  // namespace

CcittDecoder::CcittDecoder(StripInput& input, int compression, int width)
    : mInput(input),
      mWhite(CcittCodeTable::white()),
      mBlack(CcittCodeTable::black()),
      mModes(CcittCodeTable::modes()),
      mCompression(compression),
      mWidth(width),
      mCurrent(static_cast<std::size_t>(std::min(kFirstRowSize, width + kSentinels))),
      mReference(mCurrent.size()) {
    beginStrip();
}

void CcittDecoder::beginStrip() {
    mWindow = 0;
    mCount = 0;
    mInputEnded = false;
    mEnded = false;
    mFreshStrip = true;
    mCurrentCount = 0;
}

// The helpers of the decoding loops are defined inline: as exported
// functions of a shared library they would not be inlined into the loops.

inline bool CcittDecoder::fill() {
    while (mCount <= 56 && !mInputEnded) {
        const int b = mInput.next();
        if (b < 0) {
            mInputEnded = true;
            break;
        }
        mWindow |= static_cast<std::uint64_t>(b) << (56 - mCount);
        mCount += 8;
    }
    return mCount > 0;
}

inline int CcittDecoder::bit() {
    if (mCount == 0 && !fill()) return -1;
    const int b = static_cast<int>(peek(1));
    consume(1);
    return b;
}

// Fill zeros of any length, then the 1 that ends the end-of-line code.
bool CcittDecoder::skipEndOfLine() {
    for (;;) {
        const int b = bit();
        if (b < 0) return false;
        if (b == 1) return true;
    }
}

inline int CcittDecoder::decodeCode(const CcittCodeTable& table, int indexBits) {
    if (mCount < 16) fill();
    const CcittCodeTable::Entry& entry = table[peek(indexBits)];
    if (entry.length == 0 || entry.length > mCount) return decodeUnusualCode(entry);
    consume(entry.length);
    return entry.value;
}

// No code in the table, or one longer than the data left: the end of the
// data, an end of line with any number of fill zeros, or an invalid code.
int CcittDecoder::decodeUnusualCode(const CcittCodeTable::Entry& entry) {
    if (mCount == 0) return kNoData;
    if (peek(11) == 0) return skipEndOfLine() ? CcittCodeTable::kEndOfLine : kNoData;
    return entry.length == 0 ? kInvalid : kNoData;
}

inline int CcittDecoder::decodeRun(bool black) {
    const CcittCodeTable& table = black ? mBlack : mWhite;
    int total = 0;
    for (;;) {
        const int value = decodeCode(table, CcittCodeTable::kRunBits);
        if (value < 0) return value;
        total = std::min(total + value, mWidth);  // saturates: runs never pass the row
        if (value < 64) return total;
    }
}

// Adds count pixels of a colour at position (clamped to the row); a change
// of colour becomes a changing element.
inline void CcittDecoder::emit(int& position, std::int64_t count, bool black) {
    if (count <= 0 || position >= mWidth) return;
    const bool current = (mCurrentCount & 1) != 0;
    if (black != current) push(position);
    position = static_cast<int>(std::min<std::int64_t>(position + count, mWidth));
    mReached = position;
}

// Positions only grow and stay below the width, so a row never needs more
// than width elements and its sentinels.
inline void CcittDecoder::push(int position) {
    if (static_cast<std::size_t>(mCurrentCount) + kSentinels >= mCurrent.size()) grow();
    mCurrent[static_cast<std::size_t>(mCurrentCount++)] = position;
}

void CcittDecoder::grow() {
    mCurrent.resize(
        std::min<std::size_t>(2 * mCurrent.size(), static_cast<std::size_t>(mWidth) + kSentinels));
}

// T.4 uncompressed mode: runs of zeros before a 1 code white pixels, with a
// black pixel or an exit and the colour of the next run.
CcittDecoder::Step CcittDecoder::decodeUncompressed(int& position, bool& black) {
    for (;;) {
        int zeros = 0;
        int b;
        while ((b = bit()) == 0) ++zeros;
        if (b < 0) return Step::kOutOfData;
        if (zeros > 10) return Step::kRowDone;
        if (zeros <= 4) {
            emit(position, zeros, false);
            emit(position, 1, true);
        } else if (zeros == 5) {
            emit(position, 5, false);
        } else {
            emit(position, zeros - 6, false);
            const int next = bit();
            if (next < 0) return Step::kOutOfData;
            black = next == 1;
            return position >= mWidth ? Step::kRowDone : Step::kContinue;
        }
        if (position >= mWidth) return Step::kRowDone;
    }
}

CcittDecoder::Step CcittDecoder::decodeOneDimensional() {
    if (mCompression == 2) consume(mCount & 7);  // every row starts on a byte boundary
    int position = 0;
    bool black = false;
    bool started = false;
    while (position < mWidth) {
        const int run = decodeRun(black);
        if (run == CcittCodeTable::kEndOfLine) {
            if (!started) continue;  // the end of line that precedes a row
            return Step::kRowDone;
        }
        if (run == kNoData) return Step::kOutOfData;
        if (run == kInvalid) return Step::kStop;
        started = true;
        if (run == CcittCodeTable::kUncompressed) {
            const Step step = decodeUncompressed(position, black);
            if (step != Step::kContinue) return step;
            continue;
        }
        emit(position, run, black);
        black = !black;
    }
    return Step::kRowDone;
}

// b1: the first changing element of the reference row right of a0 whose
// colour is opposite to the current colour (changes at even indexes turn
// black). b2 follows it.
inline int CcittDecoder::findB1(int a0, bool black) {
    const int* reference = mReference.data();
    const int size = mReferenceCount + kSentinels;
    while (mSearch > 0 && reference[mSearch - 1] > a0) --mSearch;
    while (mSearch + kSentinels - 1 < size && reference[mSearch] <= a0) ++mSearch;
    if ((mSearch & 1) != (black ? 1 : 0)) ++mSearch;
    mSearch = std::min(mSearch, size - 2);
    return reference[mSearch];
}

CcittDecoder::Step CcittDecoder::decodeTwoDimensional() {
    int a0 = -1;
    bool black = false;
    mSearch = 0;
    while (a0 < mWidth) {
        const int mode = decodeCode(mModes, CcittCodeTable::kModeBits);
        if (mode == kNoData) return Step::kOutOfData;
        if (mode < 0) return Step::kStop;  // end of line, end of block, invalid code
        const int b1 = findB1(a0, black);
        const int b2 = mReference[static_cast<std::size_t>(mSearch) + 1];
        int position = std::max(a0, 0);
        if (mode == CcittCodeTable::kPass) {
            emit(position, b2 - position, black);
            a0 = std::max(b2, position);
        } else if (mode == CcittCodeTable::kHorizontal) {
            const int first = decodeRun(black);
            const int second = first < 0 ? first : decodeRun(!black);
            if (first < 0 || second < 0) return second == kNoData ? Step::kOutOfData : Step::kStop;
            emit(position, first, black);
            emit(position, second, !black);
            a0 = position;
        } else if (mode == CcittCodeTable::kExtension) {
            const Step step = decodeUncompressed(position, black);
            a0 = position;
            if (step != Step::kContinue) return step;
        } else {
            const int a1 = b1 + (CcittCodeTable::kV0 - mode);
            if (a1 < position) return Step::kStop;  // a1 may not lie left of a0
            emit(position, a1 - position, black);
            a0 = std::min(a1, mWidth);
            black = !black;
        }
    }
    return Step::kRowDone;
}

void CcittDecoder::drawBits(unsigned char* bits) const {
    std::memset(bits, 0, static_cast<std::size_t>((mWidth + 7) / 8));
    const std::span<const int> row = changes();
    for (std::size_t i = 0; i < row.size(); i += 2)
        setBits(bits, row[i], i + 1 < row.size() ? row[i + 1] : mWidth);
}

// The reference row is the row decoded last in this strip, white at its
// start.
void CcittDecoder::startRow() {
    if (mCompression == 4) {
        if (mFreshStrip) {
            std::fill_n(mReference.begin(), kSentinels, mWidth);
            mReferenceCount = 0;
        } else {
            std::swap(mReference, mCurrent);
            mReferenceCount = mCurrentCount;
        }
    }
    mFreshStrip = false;
    mCurrentCount = 0;
    mReached = 0;
}

// A row that ends early is white from where decoding stopped; sentinels
// close the row for its use as the next reference.
void CcittDecoder::finishRow() {
    if ((mCurrentCount & 1) && mReached < mWidth) push(mReached);
    std::fill_n(mCurrent.begin() + mCurrentCount, kSentinels, mWidth);
}

CcittDecoder::Status CcittDecoder::decodeRow() {
    if (mEnded) {
        mCurrentCount = 0;
        return Status::kEnded;
    }
    startRow();
    const Step step = mCompression == 4 ? decodeTwoDimensional() : decodeOneDimensional();
    finishRow();
    if (step == Step::kStop || step == Step::kOutOfData) mEnded = true;
    return step == Step::kOutOfData ? Status::kOutOfData : Status::kRow;
}

CcittDecoder::Status CcittDecoder::decodeRow(unsigned char* bits) {
    const Status status = decodeRow();
    drawBits(bits);
    return status;
}

}  // namespace QuillonCore
