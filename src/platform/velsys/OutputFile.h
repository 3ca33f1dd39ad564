#pragma once
// The one way the library and its host write a file a user named.
//
//   - A regular file, or a name that does not exist yet, is written under a
//     fresh temporary name in the same folder and put in place by Commit:
//     renamed over the name, with the old file's mode (and owner, where
//     allowed). A symlink is followed, so its target is what gets replaced;
//     a file with other hard links is rewritten in place at Commit, so every
//     name keeps seeing it.
//   - A character device or a FIFO (a terminal, /dev/null, a pipe) is
//     written directly; it is never replaced.
//   - Anything else (a folder, a block device, a socket) is refused.
//
// Until Commit, the file the name showed is untouched; an OutputFile that is
// abandoned or destroyed without Commit removes its temporary file, and so
// does an interrupt (SIGINT, SIGTERM, SIGHUP) that would end the process.
//
// Writers open GetWritePath() by name, as they always did, and close it
// before Commit.

#include <string>
#include <vector>

namespace VelSys {

class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Prepares writing to path; false with a message naming the path when
    // it cannot be written (a folder, a missing or unwritable folder...).
    bool Begin(const std::string& path, std::string* error);
    // Where the writer puts the bytes: the temporary file, or the device.
    const std::string& GetWritePath() const { return mWritePath; }
    // True when the bytes go straight to a device or FIFO.
    bool IsDirect() const { return mDirect; }
    // Puts what was written in place; false with a message when it could
    // not be, and the temporary file is gone either way.
    bool Commit(std::string* error);
    // Drops what was written (the temporary file).
    void Abandon();

    // Refuses an output that is one of the inputs: the same file after
    // links are followed (a symlink, a hard link or another spelling of the
    // name). false with "OUT is the input IN" in error when it is.
    static bool IsNotAnInput(const std::string& output, const std::vector<std::string>& inputs,
                             std::string* error);

  private:
    bool CommitReplacement(std::string* error);
    std::string mPath;       // as the caller named it, for messages
    std::string mTarget;     // the file to replace, links followed
    std::string mWritePath;  // the temporary file, or the target when direct
    bool mDirect = false;
    bool mReplacing = false;  // mTarget exists as a regular file
    int mSlot = -1;           // interrupt-cleanup slot of the temporary file
};

}  // namespace VelSys
