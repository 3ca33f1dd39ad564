// Strings, framed records and references of fil (declared in fil.h).
//
// Stored formats (big-endian):
//   NUL string      the bytes, then one NUL
//   byte string     int32 byte count, then the bytes
//   Unicode string  int32 count of UTF-16 units, then the units
//   record          int32 count of the bytes that follow, then those bytes
//   reference       a byte string holding a UTF-8 path; the relative form holds
//                   the path relative to the writing file's folder

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/velsys/fil.h"
#include "platform/velsys/filref.h"

namespace VelSys {

namespace fs = std::filesystem;

namespace {

// A stored count is judged against its own bounds: the position where the
// count was read, the enclosure's end and the file's end. The file's error
// state plays no part, so an earlier failure elsewhere does not condemn it.
struct Claim {
    std::int64_t start = 0;  // the position after the count
    std::int64_t count = 0;  // the stored count
    bool read = false;       // whether four bytes of count lay inside the enclosure and file
};

std::int64_t enclosureOf(int end) {
    return end >= 0 ? end : INT64_MAX;
}

Claim readClaim(fil* file, int end) {
    Claim claim;
    const std::int64_t before = filpos(file);
    claim.start = before;
    if (enclosureOf(end) - before < 4) return claim;
    claim.count = filrea32sub(file);
    claim.start = filpos(file);
    claim.read = claim.start - before == 4;
    return claim;
}

// Whether count * unitSize bytes from claim.start fit the enclosure and the
// file. Bytes the enclosure allows but the file lacks mean the file was cut
// short: that is the file's error, not only the field's.
bool claimFits(fil* file, const Claim& claim, std::int64_t unitSize, int end) {
    if (!claim.read || claim.count < 0) return false;
    const std::int64_t claimedEnd = claim.start + claim.count * unitSize;
    if (claimedEnd > enclosureOf(end)) return false;
    if (claimedEnd <= filgeteof(file)) return true;
    filseterr(file, EOF);
    return false;
}

bool readCount(fil* file, int end, std::int64_t unitSize, std::int64_t& count) {
    const Claim claim = readClaim(file, end);
    count = claim.count;
    return claimFits(file, claim, unitSize, end);
}

std::string folderOf(const fil* file) {
    const std::string& p = file->path();
    if (p.empty() || p.rfind("memory:", 0) == 0) return {};
    return fs::u8path(p).parent_path().string();
}

}  // namespace

void filwrifmt(fil* file, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n > 0) {
        std::vector<char> text(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        filwri(file, reinterpret_cast<const unsigned char*>(text.data()), n);
    }
    va_end(args);
}

int filreastrnul(fil* file, char* buffer, int max) {
    int stored = 0;
    for (;;) {
        unsigned char b = 0;
        if (filrea(file, &b, 1) != 1 || b == 0) break;
        if (buffer && stored < max - 1) buffer[stored++] = static_cast<char>(b);
    }
    if (buffer && max > 0) buffer[stored] = '\0';
    return stored;
}

void filwristrnul(fil* file, const char* text) {
    const std::size_t n = text ? std::strlen(text) : 0;
    filwri(file, reinterpret_cast<const unsigned char*>(text ? text : ""), static_cast<int>(n) + 1);
}

void filwristring(fil* file, const std::string& text) {
    filwri32sub(file, static_cast<std::int32_t>(text.size()));
    filwri(file, reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

bool filreastring(fil* file, std::string& text, int end) {
    text.clear();
    std::int64_t count = 0;
    if (!readCount(file, end, 1, count)) return false;
    text.resize(static_cast<std::size_t>(count));
    const int got = filrea(file, reinterpret_cast<unsigned char*>(text.data()), static_cast<int>(count));
    text.resize(static_cast<std::size_t>(got));
    return got == count;
}

void filwriUni16String(fil* file, const ustring& text) {
    filwri32sub(file, static_cast<std::int32_t>(text.size()));
    for (char16_t unit : text) filwri16sub(file, unit);
}

bool filreaUni16String(fil* file, ustring& text, int end) {
    text.clear();
    std::int64_t count = 0;
    if (!readCount(file, end, 2, count)) return false;
    text.reserve(static_cast<std::size_t>(count));
    const std::int64_t unitsEnd = filpos(file) + 2 * count;
    for (std::int64_t i = 0; i < count; ++i) text += static_cast<char16_t>(filrea16sub(file));
    return filpos(file) == unitsEnd;
}

int filwripos(fil* file) {
    const int pos = filpos(file);
    filwri32sub(file, 0);
    return pos;
}

void filwrilen(fil* file, int position) {
    const int here = filpos(file);
    filpos(file, position);
    filwri32sub(file, here - position - 4);
    filpos(file, here);
}

int filreapos(fil* file, int enclosingEnd, bool* corrupt) {
    const Claim claim = readClaim(file, enclosingEnd);
    const bool fits = claimFits(file, claim, 1, enclosingEnd);
    if (corrupt) *corrupt = !fits;
    if (fits) return static_cast<int>(claim.start + claim.count);
    if (claim.read && claim.count < 0) return static_cast<int>(claim.start);
    // Otherwise the record takes what is left of its enclosure, so a reader
    // that moves to its end makes progress.
    const std::int64_t limit = std::min<std::int64_t>(enclosureOf(enclosingEnd), filgeteof(file));
    return static_cast<int>(std::max(limit, claim.start));
}

void filwriref(fil* file, const filref& ref) { filwristring(file, ref.getFullPathAsUtf8()); }

bool filrearef(fil* file, filref* ref, int end) {
    std::string path;
    if (!filreastring(file, path, end)) return false;
    if (ref) {
        ref->clear();
        if (!path.empty()) *ref = filref(path);
    }
    return true;
}

void filwrirefrel(fil* file, const filref& ref) {
    const std::string folder = folderOf(file);
    const std::string path = ref.getFullPathAsUtf8();
    if (folder.empty() || path.empty()) {
        filwristring(file, path);
        return;
    }
    filwristring(file, fs::u8path(path).lexically_relative(fs::u8path(folder)).string());
}

bool filrearefrel(fil* file, filref* ref, int end) {
    std::string path;
    if (!filreastring(file, path, end)) return false;
    if (!ref) return true;
    ref->clear();
    if (path.empty()) return true;
    const std::string folder = folderOf(file);
    fs::path p = fs::u8path(path);
    if (p.is_relative() && !folder.empty()) p = (fs::u8path(folder) / p).lexically_normal();
    *ref = filref(p.string());
    return true;
}

}  // namespace VelSys
