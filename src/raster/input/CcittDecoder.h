#pragma once
// Decodes bilevel rows coded with the ITU-T fax codings: compression 2
// (modified Huffman, each row starting on a byte boundary), 3 (T.4
// one-dimensional, end-of-line codes) and 4 (T.6 two-dimensional).
//
// A row comes out as its changing elements: the positions where the colour
// toggles, starting from the white coding colour (the first element turns
// black). That is what T.6 codes against, and what the row layouts are
// written from without drawing pixels first (CcittRowWriter); drawBits
// gives packed bits, most significant first, 1 for the black coding colour.
//
// Every position is kept within the width; the decoder never writes past
// its row. The end of the data, an end-of-facsimile-block or an invalid
// code ends the strip: the rest of that row and the strip's later rows are
// white. Every strip starts afresh (white reference row).

#include <cstdint>
#include <span>
#include <vector>

#include "raster/input/CcittCodeTable.h"
#include "raster/input/StripInput.h"

namespace QuillonCore {

class CcittDecoder {
  public:
    enum class Status {
        kRow,        // a row was decoded
        kEnded,      // the strip's coding ended earlier (block end or invalid code): a white row
        kOutOfData,  // the data ran out inside the row
    };

    CcittDecoder(StripInput& input, int compression, int width);

    void beginStrip();
    // Decodes the next row; changes() then holds it.
    Status decodeRow();
    // Decodes the next row and draws it: (width + 7) / 8 bytes.
    Status decodeRow(unsigned char* bits);

    // The last decoded row: strictly increasing positions below the width.
    std::span<const int> changes() const {
        return {mCurrent.data(), static_cast<std::size_t>(mCurrentCount)};
    }
    int width() const { return mWidth; }
    void drawBits(unsigned char* bits) const;

  private:
    enum class Step { kContinue, kRowDone, kStop, kOutOfData };

    Step decodeOneDimensional();
    Step decodeTwoDimensional();
    Step decodeUncompressed(int& position, bool& black);
    // A run of one colour, make-up codes included, or one of the negative
    // code values (uncompressed mode, end of line, invalid, no data).
    int decodeRun(bool black);
    int decodeCode(const CcittCodeTable& table, int indexBits);
    int decodeUnusualCode(const CcittCodeTable::Entry& entry);
    bool skipEndOfLine();
    void emit(int& position, std::int64_t count, bool black);
    void push(int position);
    void grow();
    void startRow();
    void finishRow();
    int findB1(int a0, bool black);

    bool fill();
    std::uint32_t peek(int count) const {
        return static_cast<std::uint32_t>(mWindow >> (64 - count));
    }
    void consume(int count) {
        mWindow <<= count;
        mCount -= count;
    }
    int bit();

    StripInput& mInput;
    const CcittCodeTable& mWhite;
    const CcittCodeTable& mBlack;
    const CcittCodeTable& mModes;
    int mCompression;
    int mWidth;
    std::uint64_t mWindow = 0;
    int mCount = 0;
    bool mInputEnded = false;
    bool mEnded = false;
    bool mFreshStrip = true;  // the reference row is white
    int mSearch = 0;
    int mReached = 0;  // the end of the last pixels added to the row
    // Changing elements of the row being decoded and of the row above it
    // (the reference, T.6), each followed by width sentinels; the two swap
    // at every row. They grow with the rows, never beyond width + sentinels.
    std::vector<int> mCurrent;
    int mCurrentCount = 0;
    std::vector<int> mReference;
    int mReferenceCount = 0;
};

}  // namespace QuillonCore
