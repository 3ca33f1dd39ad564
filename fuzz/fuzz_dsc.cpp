// Scans arbitrary bytes for structuring comments, stopping early or not, and
// unescapes every reported line as a string literal. The scan must end, read
// each byte a bounded number of times, and keep its promises on lines.
//
// Input: byte 0 the mode (bit 0 stop early); the rest is the stream.

#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "interop/PSCommentsParser.h"
#include "interop/PSStringEscapes.h"

using QuillonFuzz::check;

namespace {

class CountingParser : public QuillonCore::PSCommentsParser {
  public:
    CountingParser(const std::uint8_t* data, std::size_t size) : mData(data), mSize(int(size)) {}

    void OnComment(const char* line) override {
        const std::size_t length = std::strlen(line);
        check(length <= 4095, "a comment line longer than 4095 bytes");
        std::string copy(line);
        QuillonCore::doConvertSpecialSequences(copy.data());
        check(std::strlen(copy.c_str()) <= length, "unescaping made a line longer");
        ++lines;
    }
    void OnPostScriptStart() override { ++starts; }
    int ReadByte() override {
        ++reads;
        return mPosition < mSize ? mData[mPosition++] : -1;
    }
    int GetPosition() override { return mPosition; }
    void SetPosition(int offset) override {
        check(offset >= 0, "a negative position");
        mPosition = offset;
    }

    long reads = 0;
    int lines = 0;
    int starts = 0;

  private:
    const std::uint8_t* mData;
    int mSize;
    int mPosition = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    CountingParser parser(data + 1, size - 1);
    const int start = parser.Parse(data[0] & 1);
    check(start == -2 || (start >= 0 && std::size_t(start) <= size),
          "an impossible PostScript offset");
    check(start != -2 || (parser.lines == 0 && parser.starts == 0),
          "comments from a file that is not PostScript");
    check(parser.starts <= 1, "the start announced twice");
    // Bytes are read once, a few twice (a CR's look-ahead, the header); more means a loop.
    check(parser.reads <= 2 * long(size) + 64, "bytes read over and over");
    return 0;
}
