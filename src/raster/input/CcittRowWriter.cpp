/*
 * Writes one decoded fax row, given as its changing elements, in the layout chosen at
 * construction. Run lists come straight from the positions. Byte and preview rows are filled
 * through spans, which alternates colours starting from the white coding colour.
 */
#include "raster/input/CcittRowWriter.h"

#include <cstdint>
#include <cstring>

#include "raster/input/RunListWriter.h"

namespace QuillonCore {

CcittRowWriter::CcittRowWriter(TiffConverter::Layout layout, int width, bool whiteIsZero)
    : mLayout(layout), mWidth(width), mWhiteIsZero(whiteIsZero) {}

bool CcittRowWriter::write(std::span<const int> changes, unsigned char* destination,
                           int length) const {
    switch (mLayout) {
        case TiffConverter::Layout::kRuns:
            // Run lists hold displayed black pixels, so the row starts set only when the white
            // coding colour shows as black, that is when white is not zero.
            return encodeRunListFromToggles(destination, length, changes, mWidth, !mWhiteIsZero);
        case TiffConverter::Layout::kPreview:
            preview(changes, destination);
            return true;
        default:
            bytes(changes, destination);
            return true;
    }
}

template <typename Paint>
void CcittRowWriter::spans(std::span<const int> changes, Paint paint) const {
    bool black = false;
    int from = 0;
    for (const int change : changes) {
        paint(from, change, black);
        black = !black;
        from = change;
    }
    // The last span runs from the final change to the width. With no changes, one white span
    // covers 0 to mWidth.
    paint(from, mWidth, black);
}

// White is 255, black 0.
void CcittRowWriter::bytes(std::span<const int> changes, unsigned char* destination) const {
    // With white zero, coding black gives 0 and coding white 255. Otherwise the colours swap:
    // coding black gives 255 and coding white 0.
    const int codingBlack = mWhiteIsZero ? 0 : 255;
    spans(changes, [&](int from, int to, bool black) {
        std::memset(destination + from, black ? codingBlack : 255 - codingBlack,
                    static_cast<std::size_t>(to - from));
    });
}

// The 1-bit preview pixels, white (255, 255, 255, 0) and black (0, 0, 0, 0)
// in native byte order.
void CcittRowWriter::preview(std::span<const int> changes, unsigned char* destination) const {
    const std::uint32_t white = 0xFFFFFF, codingBlack = mWhiteIsZero ? 0 : white;
    spans(changes, [&](int from, int to, bool black) {
        // white - codingBlack is the other colour: 0xFFFFFF when coding black is 0, and 0 when it
        // is 0xFFFFFF.
        const std::uint32_t pixel = black ? codingBlack : white - codingBlack;
        for (int x = from; x < to; ++x) std::memcpy(destination + 4 * std::size_t(x), &pixel, 4);
    });
}

}  // namespace QuillonCore
