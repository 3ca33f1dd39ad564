// Reads arbitrary bytes as the font-cache section of a job file into an empty
// font cache, on a registry that knows one host font (so that both known
// names and ghost fonts are reached); then writes what was read, reads that
// back on a fresh registry and dumps it.
//
// Input: byte 0 the mode (bit 0 step over only, bit 1 a section end from
// bytes 1-2, bit 2 the older path records); the rest is the file.

#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "fonts/DiskFontList.h"
#include "fonts/FontCaching.h"
#include "fonts/FontNumber.h"
#include "fonts/FontRegistry.h"
#include "fonts/GhostFont.h"
#include "platform/velsys/fil.h"

using QuillonFuzz::check;

namespace {

void freshRegistry() {
    QuillonCore::ResetFontList();
    QuillonCore::LoadAllFonts(0);
    QuillonCore::GhostFont::setNextGhostNumber(QuillonCore::kFirstGhostFontNumber);
    QuillonCore::AddFont(0x123, "HostSerif", "Host Serif", "", 0);
}

// Every cache belongs to a registered font, and a page font's base has a
// cache of its own.
void checkConsistent(const QuillonCore::FontCaching& cache) {
    for (const auto& c : cache.Caches()) {
        check(fonnumtonam(c->fontNumber) != nullptr, "a cache of an unregistered font");
        if (!QuillonCore::isPageFont(c->fontNumber)) continue;
        bool base = false;
        for (const auto& b : cache.Caches())
            base = base || b->fontNumber == QuillonCore::baseFontOf(c->fontNumber);
        check(base, "a page font without its base's cache");
    }
}

std::vector<unsigned char> rewritten(QuillonCore::FontCaching& cache) {
    for (const auto& c : cache.Caches()) cache.SetUsedFlags(c->fontNumber);
    VelSys::fil file;
    file.createMemory();
    cache.fontCacheUnicodeWrite(&file);
    return file.contents();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const bool interpret = (data[0] & 1) == 0;
    const int end = (data[0] & 2) ? (data[1] << 8 | data[2]) : -1;
    const int version = (data[0] & 4) ? 9 : 10;
    freshRegistry();
    const std::size_t fontsBefore = QuillonCore::sFonts.size();

    VelSys::fil file;
    file.openMemory({data + 3, size - 3});
    QuillonCore::FontCaching cache;
    cache.fontCacheUnicodeRead(&file, version, interpret, end);
    const std::int64_t limit =
        end < 0 ? static_cast<std::int64_t>(size - 3) : std::min<std::int64_t>(end, size - 3);
    check(VelSys::filpos64(&file) <= limit, "nothing read past the section");
    if (!interpret) {
        check(cache.Caches().empty() && QuillonCore::sFonts.size() == fontsBefore,
              "stepping over changes nothing");
        return 0;
    }
    checkConsistent(cache);

    const std::vector<unsigned char> bytes = rewritten(cache);
    freshRegistry();
    VelSys::fil again;
    again.openMemory(bytes);
    QuillonCore::FontCaching second;
    check(second.fontCacheUnicodeRead(&again, 10, true), "what was written reads back whole");
    check(VelSys::filpos64(&again) == static_cast<std::int64_t>(bytes.size()),
          "a written section is read to its end");
    checkConsistent(second);
    VelSys::fil dump;
    dump.createMemory();
    second.fontCacheDump(&dump);
    return 0;
}
