#include "interop/PSCommentsCollector.h"

#include <algorithm>
#include <climits>

namespace QuillonCore {

PSCommentsCollector::PSCommentsCollector(const unsigned char* data, std::size_t size)
    : mData(data), mSize(data ? std::min<std::size_t>(size, INT_MAX) : 0) {}

// Past the end reads as the end; a negative offset as the start.
void PSCommentsCollector::SetPosition(int offset) {
    mPosition = std::min<std::size_t>(std::max(offset, 0), mSize);
}

void PSCommentsCollector::Clear() {
    mLines.clear();
    mStarted = false;
    mPosition = 0;
}

}  // namespace QuillonCore
