#pragma once
// Comparison and conversion of the system library's C strings (UTF-8, NUL
// terminated).

#include <memory>

namespace VelSys {

// Byte-wise comparison (as strcmp, unsigned bytes): < 0, 0 or > 0. A strict
// weak order, so it can order map keys. Null sorts before every string.
int strcom(const char* a, const char* b);

// As strcom, with the ASCII letters folded to lower case (other bytes, UTF-8
// sequences included, compare as they are): 0 when equal ignoring case.
int strcomign(const char* a, const char* b);

// 0 when text begins with prefix (byte-wise, case-sensitive), else the sign
// of the first difference as strcom gives it. Null counts as empty.
int strcompre(const char* text, const char* prefix);

// A copy of a UTF-8 string in the platform's narrow character set (UTF-8 on
// the systems we run on, checked: invalid sequences become U+FFFD). The
// caller owns the copy. Null gives null.
std::unique_ptr<char[]> CreatePlatformCStringFromUTF8String(const char* utf8);

}  // namespace VelSys
