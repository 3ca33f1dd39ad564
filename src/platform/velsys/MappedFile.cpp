#include "platform/velsys/MappedFile.h"

#include <sys/mman.h>

namespace VelSys {

MappedFile::~MappedFile() {
    unmap();
}

bool MappedFile::map(int fd, std::int64_t size) {
    unmap();
    if (fd < 0 || size <= 0 || static_cast<std::uint64_t>(size) > SIZE_MAX) return false;
    void* address = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
    if (address == MAP_FAILED) return false;
    mData = static_cast<const unsigned char*>(address);
    mSize = size;
    return true;
}

void MappedFile::unmap() {
    if (mData) ::munmap(const_cast<unsigned char*>(mData), static_cast<std::size_t>(mSize));
    mData = nullptr;
    mSize = 0;
}

}  // namespace VelSys
