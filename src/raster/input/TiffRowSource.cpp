/*
 * Decodes a TIFF image's stored rows one at a time, strip by strip. The constructor picks a codec
 * from the TIFF compression code and, for LZW or CCITT, builds a decoder that reads from the same
 * StripInput. Each row request goes through decodeRow: when the current strip's rows are used up,
 * nextStrip moves to the next strip, points the input at its offset with a byte budget and resets
 * the codec's per-strip state; then the codec's routine fills the row. Short or broken data is
 * zero-filled and passed to missingData, which reports only while the reader has no failure yet.
 */
#include "raster/input/TiffRowSource.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "raster/input/PackBitsRow.h"
#include "services/MessageID.h"

namespace QuillonCore {

namespace {
using MessageID::kCannotRead;
using MessageID::kFormatError;
}  // namespace

// mInput is declared before mLzw and mCcitt, so it already exists when those decoders are given a
// reference to it here.
TiffRowSource::TiffRowSource(pixreatyp& reader, VelSys::fil* file, const Format& format,
                             Strips strips)
    : mReader(reader),
      mFormat(format),
      mCodec(codecOf(format.compression)),
      mStrips(std::move(strips)),
      mInput(file, format.reverseBits),
      mRow(std::make_unique_for_overwrite<unsigned char[]>(
          static_cast<std::size_t>(format.rowBytes))) {
    // lzwini runs once, for the whole image; each strip is reset with lzwbeginstrip in nextStrip.
    if (mCodec == Codec::kLzw) {
        mLzw = std::make_unique<tiflzwinptyp>(reader, mInput);
        mLzw->lzwini();
    }
    if (mCodec == Codec::kCcitt)
        mCcitt = std::make_unique<CcittDecoder>(mInput, format.compression, format.width);
}

// Any code not listed here, including 1, is read as uncompressed bytes.
TiffRowSource::Codec TiffRowSource::codecOf(int compression) {
    switch (compression) {
        case 32773:
            return Codec::kPackBits;
        case 5:
            return Codec::kLzw;
        case 2:
        case 3:
        case 4:
            return Codec::kCcitt;
        default:
            return Codec::kNone;
    }
}

// A strip is read up to its byte count when there is one (so a decoder
// never runs on into the next strip's data), else to the end of the file.
std::int64_t TiffRowSource::stripBudget(std::size_t strip) const {
    // Example: a 1000-byte file, a strip starting at 900 with a byte count of 200 gets min(200,
    // 100) = 100 bytes; a count of 0 or a missing count table gives the 100 bytes to the end of
    // the file.
    const std::int64_t end = mInput.fileEnd();
    const std::int64_t start = mStrips.base + mStrips.offsets[strip];
    const std::int64_t toEnd = std::max<std::int64_t>(end - start, 0);
    if (mStrips.byteCounts.size() < mStrips.offsets.size()) return toEnd;
    const std::int64_t count = mStrips.byteCounts[strip];
    return count > 0 ? std::min(count, toEnd) : toEnd;
}

bool TiffRowSource::nextStrip() {
    // The strip count is the row count rounded up to whole strips: 10 rows at 4 per strip gives 3.
    // mStripIndex starts at -1, so the first call opens strip 0; a call past the last strip is
    // reported as a format error.
    const std::int64_t strips = (mFormat.height + mStrips.rowsPerStrip - 1) / mStrips.rowsPerStrip;
    if (mStripIndex + 1 >= strips) {
        missingData(kFormatError);
        return false;
    }
    ++mStripIndex;
    // The last strip may be short: 10 rows, 4 per strip, strip 2 holds min(4, 10 - 8) = 2 rows.
    mStripRows = std::min<std::int64_t>(mStrips.rowsPerStrip,
                                        mFormat.height - mStripIndex * mStrips.rowsPerStrip);
    mStripRowsLeft = mStripRows;
    const auto strip = static_cast<std::size_t>(mStripIndex);
    mInput.begin(mStrips.base + mStrips.offsets[strip], stripBudget(strip));
    mStripBroken = false;
    if (mLzw) mLzw->lzwbeginstrip();
    if (mCcitt) mCcitt->beginStrip();
    return true;
}

// Once the reader reports a failure, later shortfalls are not reported again, so one problem gives
// one message.
void TiffRowSource::missingData(int id) {
    if (!mReader.pixfailed())
        mReader.pixerror(VelGen::kSeverityError, VelGen::kVolatilityTransient, id);
}

const unsigned char* TiffRowSource::nextRow() {
    return decodeRow(mRow.get()) ? mRow.get() : nullptr;
}

bool TiffRowSource::nextRowInto(unsigned char* destination) {
    return decodeRow(destination);
}

// A null row comes only from nextFaxRow and is handled only by the CCITT path. The row is counted
// before decoding; lzwRow puts it back when it throws.
bool TiffRowSource::decodeRow(unsigned char* row) {
    if (mStripRowsLeft == 0 && !nextStrip()) return false;
    --mStripRowsLeft;
    switch (mCodec) {
        case Codec::kNone:
            rawRow(row);
            return true;
        case Codec::kPackBits:
            packBitsRow(row);
            return true;
        case Codec::kLzw:
            return lzwRow(row);
        case Codec::kCcitt:
            ccittRow(row);
            return true;
    }
    return false;
}

// With one row per strip, the next decodeRow calls nextStrip, which seeks to that strip's own
// offset, so the skipped strip's data never has to be decoded. Uncompressed data and multi-row
// strips have to be read through to keep the input in step.
bool TiffRowSource::skipRow() {
    if (mStrips.rowsPerStrip == 1 && mCodec != Codec::kNone) {
        // The next row is found through its own strip offset.
        if (mStripRowsLeft == 0 && !nextStrip()) return false;
        --mStripRowsLeft;
        return true;
    }
    return nextRow() != nullptr;
}

void TiffRowSource::rawRow(unsigned char* row) {
    const int want = static_cast<int>(mFormat.rowBytes);
    const int got = mInput.read(row, want);
    if (got < want) {
        std::memset(row + got, 0, static_cast<std::size_t>(want - got));
        missingData(kCannotRead);
    }
}

void TiffRowSource::packBitsRow(unsigned char* row) {
    const std::span<unsigned char> bytes(row, static_cast<std::size_t>(mFormat.rowBytes));
    if (decodePackBitsRow(mInput, bytes) == PackBitsRowResult::kTruncated)
        missingData(kFormatError);
}

void TiffRowSource::ccittRow(unsigned char* row) {
    const auto status = row ? mCcitt->decodeRow(row) : mCcitt->decodeRow();
    if (status == CcittDecoder::Status::kOutOfData) missingData(kFormatError);
}

// Once the strip is broken, its remaining rows are not passed to the LZW decoder; they come out as
// zero bytes and are not reported again.
bool TiffRowSource::lzwRow(unsigned char* row) {
    const int rowBytes = static_cast<int>(mFormat.rowBytes);
    int got = 0;
    if (!mStripBroken) {
        try {
            got = mLzw->lzwrearow(row, rowBytes);
        } catch (int) {
            // An invalid code (already told): the strip is given up. The row
            // that was asked for is not counted, and the strip's rows come
            // out empty, so the rows stay in step with the next strip.
            ++mStripRowsLeft;
            mStripBroken = true;
            mReader.pixdamage("an invalid LZW code in strip " + std::to_string(mStripIndex));
            // The rethrow passes the invalid code on to the caller after the row count and strip
            // state have been set.
            throw;
        }
    }
    if (got < rowBytes) {
        std::memset(row + got, 0, static_cast<std::size_t>(rowBytes - got));
        if (!mStripBroken) missingData(kCannotRead);
    }
    // The predictor runs after zero-filling; differences of zero sum to zero, so empty rows stay
    // empty.
    if (mFormat.horizontalPredictor) undoPredictor(row);
    return true;
}

// Horizontal differencing: each sample is the running sum of the
// differences of its channel along the row (modulo 2^bits).
void TiffRowSource::undoPredictor(unsigned char* row) const {
    // For 8 bits, RGB (spp 3) bytes [10,20,30,1,2,3] become [10,20,30,11,22,33], each sample
    // adding the one spp bytes before it. Other depths are treated as two bytes per sample in the
    // file's byte order, and sums wrap at 16 bits: 0xFFFF plus a difference of 2 gives 0x0001.
    const int spp = mFormat.samplesPerPixel;
    if (mFormat.bitsPerSample == 8) {
        const std::int64_t n = static_cast<std::int64_t>(mFormat.width) * spp;
        for (std::int64_t i = spp; i < n; ++i)
            row[i] = static_cast<unsigned char>(row[i] + row[i - spp]);
        return;
    }
    const std::int64_t n = static_cast<std::int64_t>(mFormat.width) * spp;
    const int hi = mFormat.bigEndian ? 0 : 1, lo = 1 - hi;
    for (std::int64_t i = spp; i < n; ++i) {
        unsigned char* s = row + 2 * i;
        const unsigned char* p = row + 2 * (i - spp);
        const unsigned v = ((s[hi] << 8) | s[lo]) + ((p[hi] << 8) | p[lo]);
        s[hi] = static_cast<unsigned char>(v >> 8);
        s[lo] = static_cast<unsigned char>(v);
    }
}

}  // namespace QuillonCore
