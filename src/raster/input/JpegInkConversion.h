#pragma once
// CMYK scanlines as ink amounts, straight out of libjpeg's colour conversion.
//
// CMYK JPEG files store 255 - ink (YCCK files too, after their YCC to RGB
// step), so every delivered CMYK row would need a second pass to invert it.
// Instead the decoder's colour deconverter, the step that copies samples out
// of libjpeg's component buffers into the caller's row, is given a
// conversion that writes ink: the same arithmetic with the same tables as
// libjpeg's own, so the samples are exactly libjpeg's, inverted.

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace QuillonCore {

// After jpeg_start_decompress, before the first scanline. True when the
// decoder now delivers ink; false (nothing changed) when its output is not
// a CMYK conversion this module repeats.
bool convertToInk(j_decompress_ptr decoder);

}  // namespace QuillonCore
