#pragma once
// The compressed (or raw) bytes of one strip: taken in place when the file's
// bytes are mapped (or in memory), else read from the reader's file in
// large blocks. It keeps its own file position, so several readers of one
// file can be interleaved, and never reads past the strip's byte budget or
// the end of the file. Bilevel data written least significant bit first
// (FillOrder 2) is put back in the usual bit order as it is read.

#include <cstdint>
#include <vector>

#include "platform/velsys/fil.h"

namespace QuillonCore {

class StripInput {
  public:
    StripInput(VelSys::fil* file, bool reverseBits);

    // Starts reading at an absolute file position with at most budget bytes.
    void begin(std::int64_t position, std::int64_t budget);

    // The file's length when the input was made.
    std::int64_t fileEnd() const { return mFileEnd; }

    // The next byte, or -1 at the end of the strip's data.
    int next() { return mAt < mLength ? mData[mAt++] : refillAndNext(); }
    // The bytes at hand (the rest of the block, or of the strip in place),
    // for decoders that walk them with a pointer; consume(n) takes n of them.
    const unsigned char* atHand() const { return mData + mAt; }
    std::size_t bytesAtHand() const { return mLength - mAt; }
    void consume(std::size_t count) { mAt += count; }
    // Copies up to count bytes; returns how many were available.
    int read(unsigned char* destination, int count);
    // Drops up to count bytes.
    void skip(std::int64_t count);
    bool atEnd();

  private:
    int refillAndNext();
    bool refill();
    int fetch(unsigned char* destination, std::int64_t count);

    VelSys::fil* mFile;
    bool mReverseBits;
    std::int64_t mFileEnd;
    std::vector<unsigned char> mChunk;
    const unsigned char* mData = nullptr;  // mChunk's bytes, or the strip in place
    std::size_t mAt = 0;
    std::size_t mLength = 0;
    std::int64_t mNextPosition = 0;
    std::int64_t mRemaining = 0;
};

}  // namespace QuillonCore
