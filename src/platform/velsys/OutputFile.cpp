#include "platform/velsys/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <random>

#include "platform/velsys/DisplayPath.h"
#include "platform/velsys/InterruptCleanup.h"

namespace VelSys {

namespace {

constexpr int kMaxLinks = 40;              // as the system's own limit
constexpr std::size_t kMaxNameStem = 200;  // leaves room for the suffix within NAME_MAX
constexpr int kTemporaryNameAttempts = 100;

bool fail(std::string* error, const std::string& path, const std::string& why) {
    if (error) *error = "cannot write " + DisplayPath(path) + ": " + why;
    return false;
}

bool failErrno(std::string* error, const std::string& path) {
    return fail(error, path, std::strerror(errno));
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name itself may be a chain of symlinks; what they end at is the file
// to write (the folders on the way are followed by the system).
bool followLinks(const std::string& path, std::string& target, std::string* error) {
    target = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length < 0) return failErrno(error, path);
        link.resize(static_cast<std::size_t>(length));
        target = link.starts_with('/') ? link : folderOf(target) + "/" + link;
    }
    return fail(error, path, std::strerror(ELOOP));
}

// A new file beside target, created with the mode any new file gets here
// (0666 less the umask), so that a new output looks like any other file.
int createTemporary(const std::string& target, std::string& path) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const std::string stem = folderOf(target) + "/." + nameOf(target).substr(0, kMaxNameStem);
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        path = stem + "." + std::to_string(random() % 1000000000) + ".tmp";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool writeAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// Rewrites target in place with the bytes of the open file from: the only
// way to keep every hard link of target seeing the new content.
bool copyInto(int from, const std::string& target) {
    const int to = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (to < 0) return false;
    char buffer[64 * 1024];
    bool ok = ::lseek(from, 0, SEEK_SET) == 0;
    while (ok) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = writeAll(to, buffer, static_cast<std::size_t>(got));
    }
    ok = ok && ::fsync(to) == 0;
    return ::close(to) == 0 && ok;
}

}  // namespace

OutputFile::~OutputFile() {
    Abandon();
}

bool OutputFile::Begin(const std::string& path, std::string* error) {
    Abandon();
    mPath = path;
    if (path.empty()) return fail(error, "''", "no file name");
    // What the name shows, as the system follows it: /dev/stdout on a pipe
    // is a FIFO even though its link names no path.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) {
            mDirect = true;
            mWritePath = path;
            return true;
        }
        if (S_ISDIR(info.st_mode)) return fail(error, path, "it is a folder");
        if (!S_ISREG(info.st_mode))
            return fail(error, path, "it is not a regular file, a character device or a FIFO");
        // Renaming would get past a file the user made read-only.
        if (::access(path.c_str(), W_OK) != 0) return failErrno(error, path);
        mReplacing = true;
    } else if (errno != ENOENT) {
        return failErrno(error, path);
    }
    // The file to replace or create is where the name's links end.
    if (!followLinks(path, mTarget, error)) return false;
    const int fd = createTemporary(mTarget, mWritePath);
    if (fd < 0) {
        const bool result = failErrno(error, path);
        mWritePath.clear();
        return result;
    }
    ::close(fd);
    mSlot = InterruptCleanup::Add(mWritePath);
    return true;
}

bool OutputFile::Commit(std::string* error) {
    if (mWritePath.empty()) return fail(error, mPath, "nothing was written");
    const bool ok = mDirect || CommitReplacement(error);
    Abandon();
    return ok;
}

bool OutputFile::CommitReplacement(std::string* error) {
    const int fd = ::open(mWritePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failErrno(error, mPath);
    struct stat old {};
    const bool replacing = mReplacing && ::stat(mTarget.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing) {
        // Best effort: only the owner or root can give the file back to its owner.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) errno = 0;
        ::fchmod(fd, old.st_mode & 07777);
    }
    bool ok = ::fsync(fd) == 0;
    if (ok && replacing && old.st_nlink > 1) {
        ok = copyInto(fd, mTarget);
    } else if (ok) {
        ok = ::rename(mWritePath.c_str(), mTarget.c_str()) == 0;
        if (ok) mWritePath.clear();  // nothing left to remove
    }
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok || failErrno(error, mPath);
}

void OutputFile::Abandon() {
    if (!mDirect && !mWritePath.empty()) ::unlink(mWritePath.c_str());
    InterruptCleanup::Remove(mSlot);
    mSlot = -1;
    mWritePath.clear();
    mDirect = mReplacing = false;
}

bool OutputFile::IsNotAnInput(const std::string& output, const std::vector<std::string>& inputs,
                              std::string* error) {
    struct stat out {};
    if (::stat(output.c_str(), &out) != 0) return true;  // a new file is no input
    for (const std::string& input : inputs) {
        struct stat in {};
        if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
            if (error)
                *error = DisplayPath(output) + " is the input " + DisplayPath(input) +
                         ": choose another output";
            return false;
        }
    }
    return true;
}

}  // namespace VelSys
