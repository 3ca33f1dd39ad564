#pragma once
// Writes a fax row, given as its changing elements (CcittDecoder), in one of
// the TIFF reader's row layouts without drawing its bits first: pixels are
// filled span by span and run lists come from the positions themselves.
//
// The pixels are those the bilevel conversions of TiffRowShaper give for
// the drawn row: the black coding colour stands for bit 1, which is black
// when white is zero (PhotometricInterpretation 0) and white otherwise. Run
// lists hold the black pixels.

#include <span>

#include "raster/input/TiffConverterTable.h"

namespace QuillonCore {

class CcittRowWriter {
  public:
    CcittRowWriter(TiffConverter::Layout layout, int width, bool whiteIsZero);

    // Writes the row into destination (length bytes for run lists); false
    // when a run list does not fit.
    bool write(std::span<const int> changes, unsigned char* destination, int length) const;

  private:
    // Calls paint(from, to, black) for each span of one coding colour.
    template <typename Paint>
    void spans(std::span<const int> changes, Paint paint) const;
    void bytes(std::span<const int> changes, unsigned char* destination) const;
    void preview(std::span<const int> changes, unsigned char* destination) const;

    TiffConverter::Layout mLayout;
    int mWidth;
    bool mWhiteIsZero;
};

}  // namespace QuillonCore
