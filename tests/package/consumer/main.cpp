// A program built against an installed QuillonCore: it includes headers
// that need the package's usage requirements (libjpeg's and Boost's
// headers), calls into both libraries and reads every row of a JPEG file.
//   consumer FILE.jpg     prints "WIDTHxHEIGHT CHECKSUM"

#include <cstdio>
#include <vector>

#include "platform/velsys/FileSpec.h"
#include "platform/velsys/fil.h"
#include "raster/common/JpegErrorManager.h"
#include "raster/input/PixelBuffer.h"
#include "raster/input/jpegreatyp.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    VelSys::fil file;
    VelSys::errtyp error;
    if (VelSys::openFile(&file, &error, VelSys::FileSpec(argv[1])) != 0) return 1;
    QuillonCore::jpegreatyp reader(&file);
    int numerator = 0, denominator = 0, rows = 0, columns = 0;
    if (reader.pixreaini(&numerator, &denominator, &rows, &columns, -4, 0) != 0) return 1;
    std::vector<unsigned char> row(static_cast<std::size_t>(columns) * 4);
    unsigned long checksum = 0;
    for (int y = 0; y < rows; ++y) {
        if (reader.pixrealin(row.data(), static_cast<int>(row.size())) == 0) return 1;
        for (unsigned char byte : row) checksum = checksum * 31 + byte;
    }
    reader.pixreaend();
    const QuillonCore::PixelBuffer picture(
        boost::shared_array<unsigned char>(new unsigned char[4]()), 1, 1);
    std::printf("%dx%d %lu\n", columns, rows, checksum % 1000000007UL);
    return picture.GetPixelData() ? 0 : 1;
}
