// Decoded untrusted images written out again, the way `quillon jpeg` and
// `quillon eps` do (the input is opened by name, its type detected, its
// rows fed to the JPEG compressor); the last byte of the input chooses the
// quality and binary or ASCIIHex EPS data. What was written must be sound:
// the JPEG file decodes to the input's size, and the EPS file frames the
// very same JPEG data with a true byte count. The generic output writes
// numbers from the input, which must read back as the numbers.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "JpegExport.h"
#include "platform/velgen/Messages.h"
#include "raster/output/genoutfil.h"
#include "raster/output/noroutfil.h"

using QuillonFuzz::check;

namespace {

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The size of the image in bytes, as a reader sees it (0 when it has none).
bool sizeOf(std::span<const std::uint8_t> bytes, int& rows, int& columns) {
    VelSys::fil file;
    file.openMemory(bytes);
    auto reader = QuillonFuzz::readerFor(file);
    int numerator = 0, denominator = 0;
    return reader->pixreaini(&numerator, &denominator, &rows, &columns, -3, 0) != 1;
}

void checkJpeg(const std::string& jpeg, int rows, int columns) {
    int decodedRows = 0, decodedColumns = 0;
    check(sizeOf({reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()}, decodedRows,
                 decodedColumns),
          "the JPEG file written is readable");
    check(decodedRows == rows && decodedColumns == columns, "the JPEG file has the input's size");
}

// The JPEG data inside the EPS file, after the "image" operator: up to
// "\n%%EndBinary" (the count covers all from the line after the reserved
// one), or the ASCIIHex lines up to ">".
std::string epsData(const std::string& eps, bool ascii) {
    if (!ascii) {
        const std::size_t begin = eps.find("%%BeginBinary:");
        check(begin != std::string::npos, "binary EPS data is framed");
        const long count = std::strtol(eps.c_str() + begin + 14, nullptr, 10);
        const std::size_t at = begin + 14 + 11;
        check(count >= 6 && at + count <= eps.size() &&
                  eps.compare(at + count, 13, "\n%%EndBinary\n") == 0,
              "the binary count is the data's length");
        check(eps.compare(at, 6, "image\n") == 0, "the image operator");
        return eps.substr(at + 6, count - 6);
    }
    const std::size_t at = eps.find("image\n");
    const std::size_t end = eps.find('>', at);
    check(at != std::string::npos && end != std::string::npos, "ASCIIHex data is framed");
    std::string bytes;
    int high = -1;
    for (std::size_t i = at + 6; i < end; ++i) {
        if (eps[i] == '\n') continue;
        const char* digit = std::strchr("0123456789ABCDEF", eps[i]);
        check(digit && eps[i], "ASCIIHex data holds hex digits");
        const int value = static_cast<int>(digit - "0123456789ABCDEF");
        if (high < 0) {
            high = value;
        } else {
            bytes += static_cast<char>(high << 4 | value);
            high = -1;
        }
    }
    check(high < 0, "whole bytes of ASCIIHex");
    return bytes;
}

// Numbers from the input through the generic output: a finite number within
// the 32-bit range reads back within the five decimals written.
void writeNumbers(QuillonCore::noroutfil& out, std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i + sizeof(double) <= bytes.size() && i < 64; i += sizeof(double)) {
        double value;
        std::memcpy(&value, bytes.data() + i, sizeof value);
        const std::string text = QuillonCore::genoutfil::formatNumber(value);
        out << value;
        if (!std::isfinite(value)) {
            check(text == "0", "a number that is not finite is written as 0");
        } else if (std::fabs(value) < 2147483647.0) {
            check(std::fabs(std::strtod(text.c_str(), nullptr) - value) <= 5.000001e-6,
                  "a number reads back");
        }
    }
}

// The decoded image through the generic output: its size and resolution as
// tokens, then its rows as they are.
void genericOutput(std::span<const std::uint8_t> bytes) {
    VelSys::fil in, file;
    in.openMemory(bytes);
    file.createMemory();
    QuillonCore::noroutfil out(&file);
    writeNumbers(out, bytes);
    auto reader = QuillonFuzz::readerFor(in);
    int numerator = 0, denominator = 0, rows = 0, columns = 0;
    if (reader->pixreaini(&numerator, &denominator, &rows, &columns, -3, 0) == 1 ||
        !QuillonFuzz::smallEnough(rows, columns))
        return;
    out << columns << rows << static_cast<double>(numerator) / (denominator ? denominator : 1)
        << "\n";
    const int rowBytes = columns * reader->pixsamplesperpixel();
    std::vector<unsigned char> row(static_cast<std::size_t>(rowBytes) + 16);
    std::vector<unsigned char> last;  // the last row written
    for (int y = 0; y < rows; ++y) {
        try {
            if (reader->pixrealin(row.data(), static_cast<int>(row.size())) != 1) break;
        } catch (int) {
            continue;
        }
        out.PutUns8Buffer(row.data(), rowBytes);
        last.assign(row.begin(), row.begin() + rowBytes);
    }
    const std::vector<unsigned char> contents = file.contents();
    check(contents.size() >= last.size() &&
              std::equal(last.begin(), last.end(), contents.end() - last.size()),
          "the generic output writes the rows as they are");
    check(VelSys::filerr(&file) == 0, "the generic output wrote");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    VelGen::SetMessageSink(nullptr);
    genericOutput({data, size});
    int rows = 0, columns = 0;
    const bool readable = sizeOf({data, size}, rows, columns);
    if (!readable || !QuillonFuzz::smallEnough(rows, columns)) return 0;

    const std::string input = QuillonFuzz::asFile({data, size}, "export-in");
    const std::string jpegPath = input + ".jpg", epsPath = input + ".eps";
    Quillon::JpegExportOptions options;
    options.quality = 1 + data[size - 1] % 100;
    options.ascii = data[size - 1] & 0x80;
    std::string error;
    if (!Quillon::writeJpegFile(input, jpegPath, options, error)) return 0;
    const std::string jpeg = contentsOf(jpegPath);
    checkJpeg(jpeg, rows, columns);
    check(Quillon::writeEpsFile(input, epsPath, options, error), "EPS as well as JPEG");
    const std::string eps = contentsOf(epsPath);
    check(eps.size() >= 6 && eps.compare(eps.size() - 6, 6, "%%EOF\n") == 0, "the EPS file ends");
    check(epsData(eps, options.ascii) == jpeg, "the EPS file holds the JPEG data");
    return 0;
}
