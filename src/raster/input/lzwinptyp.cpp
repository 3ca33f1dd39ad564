#include "raster/input/lzwinptyp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/velsys/ustring.h"

namespace QuillonCore {

int lzwinptyp::lzwini() {
    mPrefix.assign(kTableSize, 0);
    mLength.assign(kTableSize, 1);
    mSuffix.assign(kTableSize, 0);
    mFirst.assign(kTableSize, 0);
    mOffset.assign(kTableSize, 0);
    mScratch.assign(kTableSize + 1, 0);
    for (int i = 0; i < 256; ++i) {
        mSuffix[i] = static_cast<unsigned char>(i);
        mFirst[i] = static_cast<unsigned char>(i);
        mOffset[i] = i;
    }
    mBuffer = nullptr;
    mCapacity = mWrite = mFilled = 0;
    mBits = 0;
    mBitCount = 0;
    mInputAt = mInputLength = 0;
    mInputEnded = false;
    lzwinitable();
    return 0;
}

int lzwinptyp::lzwini(unsigned char* buffer, int capacity) {
    lzwini();
    lzwsetbuffer(buffer, capacity);
    return 0;
}

void lzwinptyp::lzwsetbuffer(unsigned char* buffer, int capacity) {
    mBuffer = buffer;
    mCapacity = capacity > 0 ? capacity : 0;
    mWrite = mFilled = 0;
}

void lzwinptyp::lzwexi() {
    mPrefix = {};
    mLength = {};
    mSuffix = {};
    mFirst = {};
    mOffset = {};
    mScratch = {};
    mBuffer = nullptr;
}

void lzwinptyp::lzwinitable() {
    mNext = kFirstFree;
    mPrevious = -1;
    mWidth = 9;
}

int lzwinptyp::lzwreadbytes(unsigned char* destination, int max) {
    int n = 0;
    while (n < max) {
        const int b = lzwgetbyte();
        if (b < 0) break;
        destination[n++] = static_cast<unsigned char>(b);
    }
    return n;
}

void lzwinptyp::lzwerror(const VelGen::MessageSeverity&,
                         const VelGen::MessageVolatility& volatility, int id) {
    char text[32];
    std::snprintf(text, sizeof text, "lzwerror %d", id);
    VelGen::ShowInfoMessage(VelGen::kSeverityInfo, volatility, VelSys::UTF8ToUni16(text));
}

inline int lzwinptyp::nextInputByte() {
    if (mInputAt < mInputLength) return mInput[mInputAt++];
    if (mInputEnded) return -1;
    mInputLength = lzwreadbytes(mInput, static_cast<int>(sizeof mInput));
    mInputAt = 0;
    if (mInputLength <= 0) {
        mInputLength = 0;
        mInputEnded = true;
        return -1;
    }
    return mInput[mInputAt++];
}

// Codes are taken most significant bit first; running out of input reads
// as the end of information.
int lzwinptyp::lzwgetnextcode() {
    if (mBitCount < mWidth) {
        // Up to seven bytes at a time.
        while (mBitCount <= 56) {
            const int b = nextInputByte();
            if (b < 0) break;
            mBits = (mBits << 8) | static_cast<unsigned>(b);
            mBitCount += 8;
        }
        if (mBitCount < mWidth) return kEndOfInformation;
    }
    mBitCount -= mWidth;
    return static_cast<int>((mBits >> mBitCount) & ((1u << mWidth) - 1));
}

bool lzwinptyp::isintable(int code) const {
    return code < mNext;
}

void lzwinptyp::addString(int prefix, int firstByteCode) {
    if (mNext >= kTableSize || prefix < 0) return;
    mPrefix[mNext] = static_cast<std::uint16_t>(prefix);
    mSuffix[mNext] = mFirst[firstByteCode];
    mFirst[mNext] = mFirst[prefix];
    mLength[mNext] = static_cast<std::uint16_t>(mLength[prefix] + 1);
    ++mNext;
    if (mNext + 1 >= (1 << mWidth) && mWidth < 12) ++mWidth;
}

void lzwinptyp::lzwaddstringtotable(int code) {
    addString(mPrevious, code);
}

// Strings are chains of prefixes; they are written back to front.
inline void lzwinptyp::copyString(int code, unsigned char* destination) const {
    unsigned char* p = destination + mLength[code];
    while (code > 255) {
        *--p = mSuffix[code];
        code = mPrefix[code];
    }
    *--p = static_cast<unsigned char>(code);
}

inline int lzwinptyp::appendToBuffer(int code) {
    const int length = mLength[code];
    if (length <= mCapacity - mWrite) {
        copyString(code, mBuffer + mWrite);
        mWrite += length;
        if (mWrite < mCapacity) return 0;
        mFilled = mCapacity;
        lzwoutput(mBuffer, mCapacity);
        mWrite = 0;
        return 1;
    }
    // The part that fits completes the buffer; the rest is dropped.
    copyString(code, mScratch.data());
    std::memcpy(mBuffer + mWrite, mScratch.data(), static_cast<std::size_t>(mCapacity - mWrite));
    mFilled = mCapacity;
    const int result = lzwoutput(mBuffer, mCapacity);
    mWrite = 0;
    return result;
}

int lzwinptyp::lzwwritestring(int code) {
    if (mBuffer) return appendToBuffer(code);
    copyString(code, mScratch.data());
    return lzwoutput(mScratch.data(), mLength[code]);
}

void lzwinptyp::invalidCode() {
    VelGen::ShowInfoMessage(VelGen::kSeverityInfo, VelGen::kVolatilityTransient,
                            VelSys::UTF8ToUni16("TIFF:Invalid code !"));
    mFilled = mWrite;
    mWrite = 0;
    lzwinitable();
    throw 1;
}

// One data code (not Clear or end of information): its string is written
// and the table grows by the previous string plus a first byte. A code
// that names no string yet (beyond the next free entry, or any long code
// without a previous one) is invalid.
inline int lzwinptyp::decodeOne(int code) {
    int result;
    if (code < mNext) {
        result = lzwwritestring(code);
        addString(mPrevious, code);
    } else if (code == mNext && mPrevious >= 0) {
        addString(mPrevious, mPrevious);
        result = lzwwritestring(code);
    } else {
        invalidCode();
    }
    mPrevious = code;
    return result;
}

void lzwinptyp::lzwreastrip() {
    mWrite = mFilled = 0;
    if (mBuffer) {
        lzwbeginstrip();
        mWrite = lzwrearow(mBuffer, mCapacity);
        if (mWrite == mCapacity && mCapacity > 0) {
            mFilled = mCapacity;
            lzwoutput(mBuffer, mCapacity);
        }
    } else {
        mBits = 0;
        mBitCount = 0;
        mInputAt = mInputLength = 0;
        mInputEnded = false;
        lzwinitable();
        for (;;) {
            const int code = lzwgetnextcode();
            if (code == kEndOfInformation) break;
            if (code == kClear) {
                lzwinitable();
                continue;
            }
            if (decodeOne(code)) break;
        }
    }
    if (mFilled == 0) mFilled = mWrite;
    mWrite = 0;
    lzwinitable();
}

void lzwinptyp::lzwbeginstrip() {
    mBits = 0;
    mBitCount = 0;
    mInputAt = mInputLength = 0;
    mInputEnded = false;
    // The history starts with the 256 single bytes, the strings of the
    // literal codes, so that every code is a copy from the history.
    if (mHistory.size() < kLiterals + 8) {
        mHistory.resize(kLiterals + 8);
        for (int i = 0; i < kLiterals; ++i) mHistory[i] = static_cast<unsigned char>(i);
    }
    mHistoryLength = kLiterals;
    mPreviousAt = 0;
    mPendingAt = mPendingLength = 0;
    mStripEnded = false;
    lzwinitable();
}

// The history keeps 8 bytes of room beyond its end for word copies.
void lzwinptyp::reserveHistory(std::size_t length) {
    if (mHistory.size() < length + 8) mHistory.resize(std::max(2 * mHistory.size(), length + 8));
}

int lzwinptyp::takePending(unsigned char* row, int length) {
    const int n = std::min(mPendingLength, length);
    if (n > 0) std::memcpy(row, mHistory.data() + mPendingAt, static_cast<std::size_t>(n));
    mPendingAt += n;
    mPendingLength -= n;
    return n;
}

// Copies an earlier string forward in whole words when there are 8 bytes
// of room beyond it: a word may read past the string's end (still before
// the destination, or inside the history's room) and write past it (into
// room that later bytes overwrite).
inline void copyWords(unsigned char* destination, const unsigned char* source, int length,
                      bool room) {
    if (!room) {
        std::memcpy(destination, source, static_cast<std::size_t>(length));
        return;
    }
    for (int i = 0; i < length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, source + i, 8);
        std::memcpy(destination + i, &word, 8);
    }
}

// The same copy into the history and into the row, in whole words (both
// with 8 bytes of room beyond the string).
inline void copyTwice(unsigned char* first, unsigned char* second, const unsigned char* source,
                      int length) {
    for (int i = 0; i < length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, source + i, 8);
        std::memcpy(first + i, &word, 8);
        std::memcpy(second + i, &word, 8);
    }
}

// A table string is always the string of an earlier code followed by one
// byte, and both were output next to each other: so while the table grows,
// each output string is appended to the history and an entry is kept as the
// place of its string there; writing a code is a copy from there. Once the
// table is full its strings no longer change and nothing more is appended.
int lzwinptyp::lzwrearow(unsigned char* row, int length) {
    int done = takePending(row, length);
    if (done == length || mStripEnded) return done;
    std::uint16_t* const lengths = mLength.data();
    std::int32_t* const offsets = mOffset.data();
    // The hot state lives in locals (the output bytes may alias any member).
    std::uint64_t bits = mBits;
    int count = mBitCount, width = mWidth, next = mNext, previous = mPrevious;
    int previousAt = mPreviousAt, historyLength = mHistoryLength;
    int inAt = mInputAt, inLength = mInputLength;
    unsigned char* history = mHistory.data();
    int historyRoom = static_cast<int>(mHistory.size()) - 8;
    auto growHistory = [&](int needed) {
        reserveHistory(static_cast<std::size_t>(needed));
        history = mHistory.data();
        historyRoom = static_cast<int>(mHistory.size()) - 8;
    };
    auto readCode = [&]() -> int {
        if (count < width) {
            while (count <= 56) {
                int b;
                if (inAt < inLength) {
                    b = mInput[inAt++];
                } else {
                    mInputAt = inAt;
                    b = nextInputByte();
                    inAt = mInputAt;
                    inLength = mInputLength;
                    if (b < 0) break;
                }
                bits = (bits << 8) | static_cast<unsigned>(b);
                count += 8;
            }
            if (count < width) return kEndOfInformation;
        }
        count -= width;
        return static_cast<int>((bits >> count) & ((1u << width) - 1));
    };
    auto save = [&] {
        mBits = bits;
        mBitCount = count;
        mInputAt = inAt;
        mNext = next;
        mWidth = width;
        mPrevious = previous;
        mPreviousAt = previousAt;
        mHistoryLength = historyLength;
    };
    while (done < length) {
        const int code = readCode();
        if (code == kEndOfInformation) {
            mStripEnded = true;
            break;
        }
        if (code == kClear) {
            next = kFirstFree, width = 9, previous = -1, historyLength = kLiterals;
            continue;
        }
        const bool growing = next < kTableSize;
        int size = 1, at = 0;
        if (code < next || (code == next && previous >= 0)) {
            const bool known = code < next;
            size = known ? lengths[code] : lengths[previous] + 1;
            const int from = known ? offsets[code] : previousAt;
            const int fits = std::min(size, length - done);
            if (growing) {
                if (historyLength + size > historyRoom) growHistory(historyLength + size);
                unsigned char* const appended = history + historyLength;
                if (fits == size && length - done >= size + 8) {
                    // Both copies in one pass.
                    copyTwice(appended, row + done, history + from, size);
                    if (!known) row[done + size - 1] = appended[size - 1] = history[from];
                } else {
                    copyWords(appended, history + from, known ? size : size - 1, true);
                    if (!known) appended[size - 1] = history[from];
                    std::memcpy(row + done, appended, static_cast<std::size_t>(fits));
                }
                at = historyLength;
                historyLength += size;
            } else {
                at = from;
                copyWords(row + done, history + at, fits, length - done >= fits + 8);
            }
            if (fits < size) {
                mPendingAt = at + fits;
                mPendingLength = size - fits;
            }
            done += fits;
        } else {
            save();
            mWrite = done;
            mStripEnded = true;
            invalidCode();
        }
        if (previous >= 0 && growing) {
            lengths[next] = static_cast<std::uint16_t>(lengths[previous] + 1);
            offsets[next] = previousAt;
            ++next;
            if (next + 1 >= (1 << width) && width < 12) ++width;
        }
        previous = code;
        previousAt = at;
    }
    save();
    return done;
}

int lzwinptyp::lzwrea() {
    int code = lzwgetnextcode();
    while (code == kClear) {
        lzwinitable();
        code = lzwgetnextcode();
    }
    if (code == kEndOfInformation) {
        lzwinitable();
        return 1;
    }
    decodeOne(code);
    return 0;
}

}  // namespace QuillonCore
