// File type detection on arbitrary bytes, and the roads that open an image
// by its name: the type tests on an open handle (from any position, which
// they must leave where it was), on a reference and on a FileSpec
// (which must agree with the handle), and the resolution of a JPEG file as
// the older editor saw it, with and without fractional resolutions.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "platform/velgen/Messages.h"
#include "platform/velsys/FileSpec.h"
#include "platform/velsys/filref.h"

using QuillonCore::FileInfo;
using QuillonFuzz::check;

namespace {

bool startsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

void testHandle(VelSys::fil& file, std::string_view bytes) {
    const int position = VelSys::filpos(&file);
    const auto stays = [&](bool result) {
        check(VelSys::filpos(&file) == position, "a type test moved the position");
        return result;
    };
    check(stays(FileInfo::fileIsTiff(file)) == (startsWith(bytes, "II") || startsWith(bytes, "MM")),
          "TIFF");
    check(stays(FileInfo::fileIsJPEG(file)) == startsWith(bytes, "\xFF\xD8"), "JPEG");
    check(stays(FileInfo::fileIsPsd(file)) == startsWith(bytes, "8BPS"), "Photoshop");
    check(stays(FileInfo::fileIsBrellCT(file)) == startsWith(bytes, "I1"), "BrellCT");
    check(stays(FileInfo::fileIsEps(file)) ==
              (startsWith(bytes, "%!") || startsWith(bytes, "\xC5\xD0")),
          "EPS");
    check(stays(FileInfo::fileIsQuillon(file)) ==
              (startsWith(bytes, "KelM") || startsWith(bytes, "den")),
          "job file");
    // The scan may miss a header behind a '%' (it consumes the mismatch),
    // never find one that is not there.
    if (stays(FileInfo::fileIsPDF(file)))
        check(bytes.substr(0, 1024).find("%PDF") != std::string_view::npos, "PDF");
}

// The image read through a handle opened by name (the file-backed handle,
// not the memory one the other targets use).
void readByName(const VelSys::filref& ref, std::uint8_t choice) {
    VelSys::fil file;
    VelSys::errtyp error;
    check(VelSys::filope(&file, &error, ref) == 0, "an existing file opens");
    auto reader = QuillonFuzz::readerFor(file);
    int numerator = 0, denominator = 0, rows = 0, columns = 0;
    const int selector = choice % 2 ? -3 : -1;
    if (reader->pixreaini(&numerator, &denominator, &rows, &columns, selector, 0) != 1 &&
        QuillonFuzz::smallEnough(rows, columns)) {
        std::vector<unsigned char> row(4 * (static_cast<std::size_t>(columns) + 2));
        try {
            for (int y = 0; y < rows && reader->pixrealin(row.data(), static_cast<int>(row.size()));
                 ++y) {
            }
        } catch (int) {
        }
    }
    reader->pixreaend();
    file.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VelGen::SetMessageSink(nullptr);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    VelSys::fil file;
    file.openMemory({data, size});
    // Start anywhere, the end and past it included.
    VelSys::filpos(&file, size ? data[size - 1] % static_cast<int>(size + 2) : 0);
    testHandle(file, bytes);

    const std::string path = QuillonFuzz::asFile({data, size}, "filetype");
    VelSys::filref ref;
    check(VelSys::filrefnew(&ref, path.c_str()) == 0, "a reference to an existing file");
    check(FileInfo::fileIsJPEG(ref) == FileInfo::fileIsJPEG(file), "JPEG by reference");
    const bool quillon = FileInfo::fileIsQuillon(file);
    check(FileInfo::fileIsQuillon(ref) == quillon, "job file by reference");
    check(FileInfo::fileIsQuillon(VelSys::FileSpec(path)) == quillon, "job file by FileSpec");

    for (bool fractional : {false, true}) {
        int numerator = -7, denominator = -7;
        QuillonCore::GetJPEGResolutionAsSeenByOlderQuillon(ref, numerator, denominator, fractional);
        check((numerator == -7) == (denominator == -7), "both halves of a resolution or neither");
        if (numerator != -7) check(denominator > 0, "a resolution with a denominator");
    }
    readByName(ref, data[0]);
    return 0;
}
