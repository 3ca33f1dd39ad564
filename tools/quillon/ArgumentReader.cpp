/*
 * Steps through a command's arguments and reads text files with a size bound. next moves mCurrent
 * to mNext, skipping the first "--" and recording that the options have ended; isOption consults
 * that flag. value takes the argument at mNext and advances past it, so it must follow next and
 * the loop then skips the value. readTextFile opens the path, or uses standard input for "-", and
 * readAll fills the text in chunks up to kMaxTextFileBytes.
 */
#include "ArgumentReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Quillon {

bool ArgumentReader::next() {
    // Only the first "--" is skipped: with {"--", "--"} the second one becomes the current
    // argument and is positional.
    if (mNext < mArgs.size() && !mOptionsEnded && mArgs[mNext] == "--") {
        mOptionsEnded = true;
        ++mNext;
    }
    if (mNext >= mArgs.size()) return false;
    mCurrent = mNext++;
    return true;
}

bool ArgumentReader::isOption() const {
    const std::string& arg = current();
    // "-" alone fails the size check and so stays positional.
    return !mOptionsEnded && arg.size() > 1 && arg[0] == '-';
}

bool ArgumentReader::value(std::string& out) {
    if (mNext >= mArgs.size()) return false;
    out = mArgs[mNext++];
    return true;
}

namespace {

// Appends every byte fd gives to text; an empty result, or what went wrong.
std::string readAll(int fd, const std::string& name, std::string& text) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read of 0 bytes is end of input; the empty string means success.
        if (got == 0) return {};
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return "cannot read " + name + ": " + std::strerror(errno);
        // Checked before appending, so the text never exceeds the bound: exactly 1 << 20 bytes is
        // accepted, one byte more is refused.
        if (text.size() + std::size_t(got) > kMaxTextFileBytes)
            return name + " holds more than " + std::to_string(kMaxTextFileBytes) + " bytes";
        text.append(buffer, std::size_t(got));
    }
}

}  // namespace

bool readTextFile(const std::string& path, std::string& text, std::string& error) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? std::string("standard input") : path;
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        return false;
    }
    // The text is cleared only after the open succeeds; after a read error it holds whatever was
    // read before it.
    text.clear();
    const std::string problem = readAll(fd, name, text);
    // Standard input is left open because this function did not open it.
    if (!standardInput) ::close(fd);
    if (!problem.empty()) error = problem;
    return problem.empty();
}

}  // namespace Quillon
