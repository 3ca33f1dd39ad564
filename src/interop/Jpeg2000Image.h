#pragma once
// A JPEG 2000 image (a JP2 file or a bare codestream, as PDF's JPXDecode
// streams hold them) decoded with OpenJPEG into interleaved 8-bit samples.

#include <string>
#include <vector>

namespace QuillonCore {

struct Jpeg2000Image {
    int width = 0;
    int height = 0;
    int components = 0;                  // 1 gray, 3 RGB, 4 CMYK
    std::vector<unsigned char> samples;  // rows of width x components bytes
    // The channel after the colour ones (width x height bytes; empty when
    // there is none): an alpha channel where the image's owner says so.
    std::vector<unsigned char> extra;
};

constexpr long long kMaxJpeg2000Samples = 1LL << 28;
// A 16384-pixel square image in tiles of 128 pixels.
constexpr long long kMaxJpeg2000Tiles = 16384;

// Throws std::runtime_error when the bytes are not a JPEG 2000 image this
// can decode (damaged, unequal component sizes, YCC or an unknown channel
// layout, a header promising more than maxSamples samples or more than
// kMaxJpeg2000Tiles tiles).
Jpeg2000Image DecodeJpeg2000(const std::string& bytes, long long maxSamples = kMaxJpeg2000Samples);

}  // namespace QuillonCore
