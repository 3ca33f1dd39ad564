// make_bench_jpeg OUT.jpg SIZE [rgb|cmyk]: a SIZE x SIZE test image for the
// whole-process measurements, made like bench_jpeg's images (smooth
// gradients with noise, quality 90, optimised Huffman coding; CMYK stored
// as YCCK with inverted samples, as CMYK JPEG files do).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_bench_jpeg OUT.jpg SIZE [rgb|cmyk]\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    const bool cmyk = argc < 4 || std::string(argv[3]) == "cmyk";
    const int components = cmyk ? 4 : 3;
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || size <= 0) return 1;
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    jpeg_stdio_dest(&compressor, out);
    compressor.image_width = compressor.image_height = static_cast<JDIMENSION>(size);
    compressor.input_components = components;
    compressor.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_colorspace(&compressor, cmyk ? JCS_YCCK : JCS_YCbCr);
    jpeg_set_quality(&compressor, 90, TRUE);
    compressor.optimize_coding = TRUE;
    jpeg_start_compress(&compressor, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(size) * components);
    unsigned state = 12345;
    for (int y = 0; y < size; ++y) {
        std::size_t at = 0;
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < components; ++c) {
                state = state * 1103515245u + 12345u;
                const int noise = static_cast<int>((state >> 16) & 15) - 8;
                row[at++] =
                    static_cast<JSAMPLE>(((x * (c + 1) + y * (components - c)) / 40 + noise) & 255);
            }
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&compressor, &line, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    return std::fclose(out) == 0 ? 0 : 1;
}
