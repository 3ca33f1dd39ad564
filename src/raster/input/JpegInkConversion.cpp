#include "raster/input/JpegInkConversion.h"

// The deconverter's method table; libjpeg lets an application replace its
// modules' methods through it.
#include <jpegint.h>

namespace QuillonCore {

namespace {

// libjpeg's YCC to RGB tables (16-bit fixed point, rounded as it rounds).
class YccTables {
  public:
    YccTables() {
        for (int i = 0; i < 256; ++i) {
            const JLONG x = i - 128;
            mCrRed[i] = static_cast<int>((fixed(1.40200) * x + kHalf) >> kScaleBits);
            mCbBlue[i] = static_cast<int>((fixed(1.77200) * x + kHalf) >> kScaleBits);
            mCrGreen[i] = -fixed(0.71414) * x;
            mCbGreen[i] = -fixed(0.34414) * x + kHalf;
        }
    }
    int red(int luma, int cr) const { return luma + mCrRed[cr]; }
    int green(int luma, int cb, int cr) const {
        return luma + static_cast<int>((mCbGreen[cb] + mCrGreen[cr]) >> kScaleBits);
    }
    int blue(int luma, int cb) const { return luma + mCbBlue[cb]; }

  private:
    static constexpr int kScaleBits = 16;
    static constexpr JLONG kHalf = JLONG{1} << (kScaleBits - 1);
    static constexpr JLONG fixed(double value) {
        return static_cast<JLONG>(value * (JLONG{1} << kScaleBits) + 0.5);
    }
    int mCrRed[256];
    int mCbBlue[256];
    JLONG mCrGreen[256];
    JLONG mCbGreen[256];
};

const YccTables& yccTables() {
    static const YccTables tables;
    return tables;
}

// Runs ink(planes, x, pixel) for each pixel of the rows: planes are the four
// component rows in libjpeg's buffer, pixel the 4 bytes out.
template <class Ink>
void eachPixel(j_decompress_ptr decoder, JSAMPIMAGE input, JDIMENSION inputRow, JSAMPARRAY output,
               int rows, Ink ink) {
    const JDIMENSION width = decoder->output_width;
    for (; rows > 0; --rows, ++inputRow) {
        const JSAMPLE* const planes[4] = {input[0][inputRow], input[1][inputRow],
                                          input[2][inputRow], input[3][inputRow]};
        JSAMPLE* pixel = *output++;
        for (JDIMENSION x = 0; x < width; ++x, pixel += 4) ink(planes, x, pixel);
    }
}

JSAMPLE inverse(JSAMPLE sample) {
    return static_cast<JSAMPLE>(255 - sample);
}

// libjpeg stores C = limit(255 - R) and so on, and K as decoded: the ink is
// limit(R) (the clamp commutes with the inversion) and 255 - K.
void ycckToInk(j_decompress_ptr decoder, JSAMPIMAGE input, JDIMENSION inputRow, JSAMPARRAY output,
               int rows) {
    const YccTables& tables = yccTables();
    const JSAMPLE* limit = decoder->sample_range_limit;
    eachPixel(decoder, input, inputRow, output, rows,
              [&](const JSAMPLE* const* planes, JDIMENSION x, JSAMPLE* pixel) {
                  const int y = planes[0][x], cb = planes[1][x], cr = planes[2][x];
                  pixel[0] = limit[tables.red(y, cr)];
                  pixel[1] = limit[tables.green(y, cb, cr)];
                  pixel[2] = limit[tables.blue(y, cb)];
                  pixel[3] = inverse(planes[3][x]);
              });
}

// Stored CMYK: the components interleaved, inverted.
void cmykToInk(j_decompress_ptr decoder, JSAMPIMAGE input, JDIMENSION inputRow, JSAMPARRAY output,
               int rows) {
    eachPixel(decoder, input, inputRow, output, rows,
              [](const JSAMPLE* const* planes, JDIMENSION x, JSAMPLE* pixel) {
                  for (int c = 0; c < 4; ++c) pixel[c] = inverse(planes[c][x]);
              });
}

}  // namespace

bool convertToInk(j_decompress_ptr decoder) {
    if (!decoder->cconvert || decoder->out_color_space != JCS_CMYK ||
        decoder->out_color_components != 4 || decoder->num_components != 4 ||
        decoder->quantize_colors || decoder->raw_data_out)
        return false;
    switch (decoder->jpeg_color_space) {
        case JCS_YCCK:
            decoder->cconvert->color_convert = ycckToInk;
            return true;
        case JCS_CMYK:
            decoder->cconvert->color_convert = cmykToInk;
            return true;
        default:
            return false;
    }
}

}  // namespace QuillonCore
