#include "fonts/FontCacheRecord.h"

#include <algorithm>

#include "fonts/FontCache.h"
#include "persistence/PathRecords.h"
#include "platform/veldb/Path.h"
#include "platform/veldb/Tagged.h"
#include "platform/velsys/fil.h"

namespace QuillonCore {

namespace {

constexpr std::int32_t kListEnd = -1;
using Entries = std::array<std::optional<std::int32_t>, FontCacheRecord::kCodes>;

bool validCode(std::int32_t code) {
    return code >= 0 && code < FontCacheRecord::kCodes;
}

// Reads within the record: nothing at or beyond its end, so a damaged record
// never reads into the next one.
class RecordCursor {
  public:
    RecordCursor(VelSys::fil* file, std::int64_t end) : mFile(file), mEnd(end) {}

    bool read(std::int32_t& value) {
        if (VelSys::filpos64(mFile) + 4 > mEnd) return false;
        value = VelSys::filrea32sub(mFile);
        return VelSys::filerr(mFile) == 0;
    }

    // Consumes the name through its NUL and keeps its first bytes.
    bool readName(std::string& name) {
        name.clear();
        while (VelSys::filpos64(mFile) < mEnd) {
            const int c = VelSys::filrea8sub(mFile);
            if (VelSys::filerr(mFile) != 0) return false;
            if (c == 0) return true;
            if (name.size() < FontCacheRecord::kMaxNameLength) name += static_cast<char>(c);
        }
        return false;
    }

    // {code, value} pairs until -1; only codes 0 to 255 (and, with
    // nonNegative, values of 0 or more) are kept.
    bool readPairs(Entries& entries, bool nonNegative) {
        for (;;) {
            std::int32_t code = 0, value = 0;
            if (!read(code)) return false;
            if (code == kListEnd) return true;
            if (!read(value)) return false;
            if (validCode(code) && (!nonNegative || value >= 0)) entries[code] = value;
        }
    }

    bool readOutlines(int version, FontCacheRecord& record) {
        for (;;) {
            std::int32_t code = 0;
            if (!read(code)) return false;
            if (code == kListEnd) return true;
            VelDB::ObjectPtr<> outline(ReadPaths(
                mFile, version, 0, 0, static_cast<int>(std::min<std::int64_t>(mEnd, INT32_MAX))));
            // A code with no path list behind it leaves the rest unreadable.
            if (!outline) return false;
            if (validCode(code)) record.outlines[code] = std::move(outline);
        }
    }

    bool readLeadBytes(std::vector<unsigned char>& bytes) {
        for (;;) {
            std::int32_t value = 0;
            if (!read(value)) return false;
            if (value == kListEnd) return true;
            if (bytes.size() < FontCacheRecord::kCodes)
                bytes.push_back(static_cast<unsigned char>(value & 0xFF));
        }
    }

    bool atEnd() const { return VelSys::filpos64(mFile) >= mEnd; }

  private:
    VelSys::fil* mFile;
    std::int64_t mEnd;
};

void writePairs(VelSys::fil* file, const std::array<std::int32_t, FontCache::kCodes>& values,
                bool (*keep)(std::int32_t)) {
    for (int code = 0; code < FontCache::kCodes; ++code) {
        if (!keep(values[code])) continue;
        VelSys::filwri32sub(file, code);
        VelSys::filwri32sub(file, values[code]);
    }
    VelSys::filwri32sub(file, kListEnd);
}

// Only a path or a container of paths writes a path list.
bool writesPathList(const VelDB::Object* outline) {
    return outline &&
           (outline->hasProperties(VelDB::kKindPath, true) || VelDB::isContainer(outline));
}

}  // namespace

void WriteFontCacheRecord(VelSys::fil* file, const FontCache& cache, const std::string& name) {
    const int frame = VelSys::filwripos(file);
    for (std::int32_t value : {cache.fontNumber, std::int32_t{cache.lowRange}, cache.twoBytePrefix,
                               cache.unicodePage, cache.ascent, cache.descent})
        VelSys::filwri32sub(file, value);
    VelSys::filwristrnul(file, name.c_str());
    writePairs(file, cache.widths, [](std::int32_t w) { return w >= 0; });
    for (int code = 0; code < FontCache::kCodes; ++code) {
        if (!writesPathList(cache.outlines[code].get())) continue;
        VelSys::filwri32sub(file, code);
        WritePaths(file, cache.outlines[code].get(), 0, 0);
    }
    VelSys::filwri32sub(file, kListEnd);
    if (cache.mapping)
        writePairs(file, *cache.mapping, [](std::int32_t u) { return u != 0; });
    else
        VelSys::filwri32sub(file, kListEnd);
    for (char lead : cache.doubleByteTable)
        VelSys::filwri32sub(file, static_cast<unsigned char>(lead));
    VelSys::filwri32sub(file, kListEnd);
    writePairs(file, cache.alternateWidths, [](std::int32_t w) { return w >= 0; });
    VelSys::filwrilen(file, frame);
}

bool ReadFontCacheRecord(VelSys::fil* file, int version, std::int64_t end,
                         FontCacheRecord& record) {
    RecordCursor in(file, end);
    std::int32_t low = 0;
    if (!in.read(record.fontNumber) || !in.read(low) || !in.read(record.twoBytePrefix) ||
        !in.read(record.unicodePage) || !in.read(record.ascent) || !in.read(record.descent) ||
        !in.readName(record.name))
        return false;
    record.lowRange = low != 0;
    if (!in.readPairs(record.widths, true) || !in.readOutlines(version, record) ||
        !in.readPairs(record.mapping, false) || !in.readLeadBytes(record.leadBytes))
        return false;
    // Older writers end the record before the alternate widths.
    return in.atEnd() || in.readPairs(record.alternateWidths, true);
}

}  // namespace QuillonCore
