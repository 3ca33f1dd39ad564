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

// libjpeg stores C = limit(255 - R) and so on, and K as decoded: the ink is
// limit(R) (the clamp commutes with the inversion) and 255 - K.
void ycckToInk(j_decompress_ptr decoder, JSAMPIMAGE input, JDIMENSION inputRow, JSAMPARRAY output,
               int rows) {
    const YccTables& tables = yccTables();
    const JSAMPLE* limit = decoder->sample_range_limit;
    const JDIMENSION width = decoder->output_width;
    for (; rows > 0; --rows, ++inputRow) {
        const JSAMPLE* y = input[0][inputRow];
        const JSAMPLE* cb = input[1][inputRow];
        const JSAMPLE* cr = input[2][inputRow];
        const JSAMPLE* k = input[3][inputRow];
        JSAMPLE* ink = *output++;
        for (JDIMENSION x = 0; x < width; ++x, ink += 4) {
            ink[0] = limit[tables.red(y[x], cr[x])];
            ink[1] = limit[tables.green(y[x], cb[x], cr[x])];
            ink[2] = limit[tables.blue(y[x], cb[x])];
            ink[3] = static_cast<JSAMPLE>(255 - k[x]);
        }
    }
}

// Stored CMYK: interleave the components, inverted.
void cmykToInk(j_decompress_ptr decoder, JSAMPIMAGE input, JDIMENSION inputRow, JSAMPARRAY output,
               int rows) {
    const JDIMENSION width = decoder->output_width;
    for (; rows > 0; --rows, ++inputRow) {
        const JSAMPLE* c = input[0][inputRow];
        const JSAMPLE* m = input[1][inputRow];
        const JSAMPLE* y = input[2][inputRow];
        const JSAMPLE* k = input[3][inputRow];
        JSAMPLE* ink = *output++;
        for (JDIMENSION x = 0; x < width; ++x, ink += 4) {
            ink[0] = static_cast<JSAMPLE>(255 - c[x]);
            ink[1] = static_cast<JSAMPLE>(255 - m[x]);
            ink[2] = static_cast<JSAMPLE>(255 - y[x]);
            ink[3] = static_cast<JSAMPLE>(255 - k[x]);
        }
    }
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
