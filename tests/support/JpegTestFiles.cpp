#include "support/JpegTestFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/velsys/fil.h"
#include "raster/input/jpegreatyp.h"

namespace QuillonTest {

std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {

// The bytes of a run list up to and including its terminator.
std::size_t runListBytes(const std::vector<unsigned char>& row) {
    for (std::size_t at = 0; at + 4 <= row.size(); at += 4) {
        std::int32_t value;
        std::memcpy(&value, row.data() + at, 4);
        if (value == 2147483647) return at + 4;
    }
    return row.size();
}

}  // namespace

DecodedJpeg decodeJpeg(const std::vector<unsigned char>& bytes, int selector,
                       int rowBytesPerPixel) {
    VelSys::fil file;
    file.openMemory(bytes);
    QuillonCore::jpegreatyp reader(&file);
    DecodedJpeg out;
    out.result =
        reader.pixreaini(&out.numerator, &out.denominator, &out.rows, &out.columns, selector, 0);
    out.interpretation = reader.pixinterpretation();
    if (out.result != 0) return out;
    // Runs of a row can need up to (columns + 1) int32 pairs.
    const std::size_t rowBytes =
        selector == -2 ? 8 * (out.columns + 2) : rowBytesPerPixel * out.columns;
    std::vector<unsigned char> row(rowBytes);
    while (reader.pixrealin(row.data(), static_cast<int>(row.size())) == 1) {
        ++out.rowsDelivered;
        std::size_t used = row.size();
        if (selector == -2) used = runListBytes(row);
        out.pixels.insert(out.pixels.end(), row.begin(),
                          row.begin() + static_cast<std::ptrdiff_t>(used));
    }
    reader.pixreaend();
    return out;
}

std::vector<unsigned char> withCorruptScan(std::vector<unsigned char> jpeg) {
    constexpr std::size_t kStretch = 64;
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA)
        at += 2 + (std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    if (at + 4 > jpeg.size()) return jpeg;
    const std::size_t data = at + 2 + (std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    // A stretch a third of the way into the scan that holds no marker and
    // does not follow a 0xFF.
    auto clean = [&](std::size_t from) {
        if (jpeg[from - 1] == 0xFF) return false;
        for (std::size_t i = from; i < from + kStretch; ++i)
            if (jpeg[i] == 0xFF && jpeg[i + 1] != 0x00) return false;
        return true;
    };
    std::size_t from = data + (jpeg.size() - data) / 3;
    while (from + kStretch + 1 < jpeg.size() && !clean(from)) ++from;
    if (from + kStretch + 1 >= jpeg.size()) return jpeg;
    // Stuffed 0xFF bytes: a run of one bits, which no Huffman table codes.
    for (std::size_t i = 0; i < kStretch; ++i) jpeg[from + i] = i % 2 ? 0x00 : 0xFF;
    return jpeg;
}

std::vector<unsigned char> pnmSamples(const std::string& path) {
    const std::vector<unsigned char> bytes = fileBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    std::size_t at = 0;
    if (text.rfind("P7", 0) == 0) {
        at = text.find("ENDHDR\n");
        at = at == std::string::npos ? bytes.size() : at + 7;
    } else {
        for (int fields = 0; fields < 4 && at < bytes.size();) {
            while (at < bytes.size() && std::isspace(bytes[at])) ++at;
            if (at < bytes.size() && bytes[at] == '#') {
                at = text.find('\n', at);
                continue;
            }
            while (at < bytes.size() && !std::isspace(bytes[at])) ++at;
            ++fields;
        }
        ++at;
    }
    return {bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at, bytes.size())), bytes.end()};
}

double meanDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    if (a.size() != b.size() || a.empty()) return 1e9;
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(int{a[i]} - int{b[i]});
    return sum / static_cast<double>(a.size());
}

}  // namespace QuillonTest
