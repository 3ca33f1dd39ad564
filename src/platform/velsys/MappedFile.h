#pragma once
// A read-only memory mapping of an open file, so that readers can take
// bytes straight out of the page cache (one copy, or none) instead of
// copying them through read calls and buffers.
//
// The mapping covers the file's length when it was made. A file shortened
// by someone else while mapped cannot be guarded against here (touching
// the lost pages faults), as with any mapping reader.

#include <cstddef>
#include <cstdint>

namespace VelSys {

class MappedFile {
  public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the first size bytes of the descriptor; false (and nothing
    // mapped) when the system refuses or size is 0.
    bool map(int fd, std::int64_t size);
    void unmap();

    const unsigned char* data() const { return mData; }
    std::int64_t size() const { return mSize; }
    bool mapped() const { return mData != nullptr; }

  private:
    const unsigned char* mData = nullptr;
    std::int64_t mSize = 0;
};

}  // namespace VelSys
