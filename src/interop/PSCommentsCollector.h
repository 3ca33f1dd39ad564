#pragma once
// The comments parser over bytes in memory, keeping every reported line.
// What a host without its own byte source uses; the bytes stay the caller's.

#include <cstddef>
#include <string>
#include <vector>

#include "interop/PSCommentsParser.h"

namespace QuillonCore {

class PSCommentsCollector : public PSCommentsParser {
  public:
    // Streams longer than an int can address are seen up to that length.
    PSCommentsCollector(const unsigned char* data, std::size_t size);

    void OnComment(const char* line) override { mLines.emplace_back(line); }
    void OnPostScriptStart() override { mStarted = true; }
    int ReadByte() override { return mPosition < mSize ? mData[mPosition++] : -1; }
    int GetPosition() override { return int(mPosition); }
    void SetPosition(int offset) override;

    const std::vector<std::string>& Lines() const { return mLines; }
    bool SawPostScriptStart() const { return mStarted; }
    // Where the last scan left the stream: before its end when it stopped early.
    std::size_t StoppedAt() const { return mPosition; }
    std::size_t Size() const { return mSize; }
    // Forgets the lines of an earlier Parse.
    void Clear();

  private:
    const unsigned char* mData;
    std::size_t mSize;
    std::size_t mPosition = 0;
    bool mStarted = false;
    std::vector<std::string> mLines;
};

}  // namespace QuillonCore
