#pragma once
// What the fuzz targets share: a hard stop for a broken promise, the input
// read as a stream of choices, the input as a file on disk for the roads that
// open files by name, and the reader of the file's type.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>

#include "platform/velsys/fil.h"
#include "raster/input/FileInfo.h"
#include "raster/input/jpegreatyp.h"
#include "raster/input/tifreatyp.h"

namespace QuillonFuzz {

// A promise of the library did not hold: the fuzzer keeps the input.
inline void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// Bytes of the input one after the other, then zeros.
class Choices {
  public:
    explicit Choices(std::span<const std::uint8_t> bytes) : mBytes(bytes) {}
    std::uint8_t next() { return mAt < mBytes.size() ? mBytes[mAt++] : 0; }
    // The rest of the input, repeated: byte i of an endless stream.
    std::uint8_t rest(std::size_t i) const {
        return mAt < mBytes.size() ? mBytes[mAt + i % (mBytes.size() - mAt)] : 0;
    }
    std::span<const std::uint8_t> remaining() const { return mBytes.subspan(mAt); }

  private:
    std::span<const std::uint8_t> mBytes;
    std::size_t mAt = 0;
};

// A file of this process holding bytes (rewritten by every call with the
// same name), in memory-backed storage when there is some.
inline std::string asFile(std::span<const std::uint8_t> bytes, const std::string& name) {
    const std::filesystem::path folder = std::filesystem::is_directory("/dev/shm")
                                             ? "/dev/shm"
                                             : std::filesystem::temp_directory_path();
    const std::string path =
        (folder / ("quillon-fuzz-" + std::to_string(getpid()) + "-" + name)).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The reader for the file's type: JPEG when it starts like one, else TIFF
// (whose reader refuses what is not a TIFF file).
inline std::unique_ptr<QuillonCore::pixreatyp> readerFor(VelSys::fil& file) {
    if (QuillonCore::FileInfo::fileIsJPEG(file))
        return std::make_unique<QuillonCore::jpegreatyp>(&file);
    return std::make_unique<QuillonCore::tifreatyp>(&file);
}

// Keeps one run of a target small: larger images are only prepared.
constexpr std::int64_t kMaxPixels = 1 << 20;

inline bool smallEnough(int rows, int columns, int samples = 4) {
    return rows > 0 && columns > 0 &&
           static_cast<std::int64_t>(rows) * columns * samples <= 4 * kMaxPixels;
}

}  // namespace QuillonFuzz
