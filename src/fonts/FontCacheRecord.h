#pragma once
// One record of the job file's font-cache section: what a FontCache holds of
// one font, as written, and as read back before it is applied to a cache.
//
// All integers are big-endian int32. A record:
//   length          bytes of the record after this field
//   font number     the number on the machine that wrote it
//   low-range flag  0 or 1
//   two-byte prefix 0 for single-byte codes, else the lead byte
//   Unicode page    -1 for a base font
//   ascent, descent as stored, without the compensations
//   font name       the registered PostScript name, NUL-terminated
//   widths          {code, width} for each code whose width is 0 or more; -1
//   outlines        {code, path list (WritePaths, origin 0,0)} per outline; -1
//   mapping         {code, Unicode} for each nonzero entry (none without a
//                   mapping); -1
//   lead bytes      the 256 bytes of the two-byte table, each zero-extended
//                   (0 to 255); -1
//   alternate       {code, width} for each alternate width of 0 or more; -1
//
// Chosen where the format leaves it open, and kept stable for stored files:
// - Lead bytes are written zero-extended: a sign-extended 0xFF would read as
//   the list's end. Readers keep the low byte, so old files read the same.
// - An outline code is written only with its path list behind it.
// - A reader keeps the first 255 bytes of a longer name but consumes it to
//   its NUL; codes outside 0 to 255, negative widths and lead bytes after
//   the 256th are read and dropped; the alternate widths may be missing
//   (older writers), and fields after them are skipped by the length.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/veldb/Object.h"

namespace VelSys {
class fil;
}

namespace QuillonCore {

struct FontCache;

struct FontCacheRecord {
    static constexpr int kCodes = 256;
    static constexpr std::size_t kMaxNameLength = 255;

    std::int32_t fontNumber = 0;
    bool lowRange = false;
    std::int32_t twoBytePrefix = 0;
    std::int32_t unicodePage = -1;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::string name;
    // The entries the record gives; the others leave a cache as it is.
    std::array<std::optional<std::int32_t>, kCodes> widths;
    std::array<std::optional<std::int32_t>, kCodes> alternateWidths;
    std::array<std::optional<std::int32_t>, kCodes> mapping;
    std::array<VelDB::ObjectPtr<>, kCodes> outlines;
    std::vector<unsigned char> leadBytes;  // at most kCodes, in table order
};

// Writes the record of a cache under the given name (length included).
void WriteFontCacheRecord(VelSys::fil* file, const FontCache& cache, const std::string& name);

// Reads the fields of a record whose length field was read and which ends at
// end. False when a field or a list does not fit before end, or a list
// entry is malformed (an outline code without its path list): the record is
// damaged and the caller should not use it. Never reads at or beyond end.
bool ReadFontCacheRecord(VelSys::fil* file, int version, std::int64_t end, FontCacheRecord& record);

}  // namespace QuillonCore
