// libjpeg_rows IN.jpg OUT: every row libjpeg decodes from IN, back to back,
// written to OUT. The plain libjpeg program that `quillon rows` is measured
// against as a whole process: stdio source, one scanline per call, rows as
// libjpeg delivers them (CMYK as stored).

#include <cstdio>
#include <vector>

#include <jpeglib.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: libjpeg_rows IN.jpg OUT\n");
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!in || !out) {
        std::fprintf(stderr, "libjpeg_rows: cannot open the files\n");
        return 1;
    }
    jpeg_decompress_struct decoder;
    jpeg_error_mgr errors;
    decoder.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decoder);
    jpeg_stdio_src(&decoder, in);
    jpeg_read_header(&decoder, TRUE);
    jpeg_start_decompress(&decoder);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(decoder.output_width) *
                             decoder.output_components);
    JSAMPROW line = row.data();
    while (decoder.output_scanline < decoder.output_height) {
        jpeg_read_scanlines(&decoder, &line, 1);
        std::fwrite(row.data(), 1, row.size(), out);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    std::fclose(in);
    return std::fclose(out) == 0 ? 0 : 1;
}
