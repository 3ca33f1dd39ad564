// The font cache in the job file: the font-cache section written, read back
// (on a machine that may lack the fonts) and dumped. The record format is in
// FontCacheRecord.h.

#include <map>
#include <memory>

#include "fonts/DiskFontList.h"
#include "fonts/FontCacheRecord.h"
#include "fonts/FontCaching.h"
#include "fonts/FontElement.h"
#include "fonts/FontNumber.h"
#include "fonts/FontRegistry.h"
#include "fonts/GhostFont.h"
#include "platform/velsys/Debug.h"
#include "platform/velsys/fil.h"

namespace QuillonCore {

namespace {

constexpr std::int32_t kSectionEnd = -1;
// Characters a job may need without having drawn them (page numbers, dates).
constexpr char kDigitCharacters[] = "0123456789-./+";

// "KELM04_Base" or "KELMG4_Base": the prefix, two page characters and '_'.
constexpr std::string_view kPageFontPrefix = "KELM";
constexpr std::size_t kPageFontBaseStart = 7;

bool isDisk(int font) {
    return font >= 0 && (font & kDiskFontBit) != 0;
}

bool pageFontName(const std::string& name) {
    return name.size() > kPageFontBaseStart && name.starts_with(kPageFontPrefix) &&
           name[kPageFontBaseStart - 1] == '_';
}

// The number of a registered font of this name, incomplete or not.
int registeredNumber(const std::string& name) {
    const int index = GetFontIndexByName(name);
    return index < 0 ? -1 : sFonts[index].fontNumber;
}

// Finds the font of each record. A font this machine does not know becomes
// a ghost font; a name that is a ghost name already stands for the font
// behind the prefix. Names are remembered for the whole section: a font
// without metrics is "incomplete" to the registry's lookups once its first
// record is read, yet its further records (prefixes, page fonts) are its own.
class SectionFonts {
  public:
    explicit SectionFonts(FontCaching& cache) : mCache(cache) {}

    int of(const FontCacheRecord& record) {
        if (record.unicodePage == -1) return byName(record.name);
        if (!pageFontName(record.name)) {
            VelSys::debug("font-cache section: page font name '%s' skipped\n", record.name.c_str());
            return -1;
        }
        if (record.unicodePage > 0xFF) {
            VelSys::debug("font-cache section: page %d of '%s' skipped\n", record.unicodePage,
                          record.name.c_str());
            return -1;
        }
        const int base = byName(record.name.substr(kPageFontBaseStart));
        if (base == -1) return -1;
        return mCache.fontCacheAddFont(base,
                                       (record.unicodePage << 8) | (record.lowRange ? 0 : 0x21));
    }

  private:
    int byName(const std::string& name) {
        const auto known = mResolved.find(name);
        if (known != mResolved.end()) return known->second;
        int number = FontNameToNumber(name.c_str(), true, &mCache);
        if (number == -1) number = registeredNumber(name);
        if (number == -1) {
            const char* plain =
                isGhostFont(name.c_str()) ? ghostFontToFont(name.c_str()) : name.c_str();
            number = GhostFont::get(plain, mCache).getFontNumber();
        }
        if (number != -1) mResolved.emplace(name, number);
        return number;
    }

    FontCaching& mCache;
    std::map<std::string, int> mResolved;
};

}  // namespace

void FontCaching::completeDigits(FontCache& cache) {
    FontElement* element = gFontList.FindFont(cache.fontNumber);
    if (!element || !cache.mapping) return;
    for (const char* c = kDigitCharacters; *c; ++c) {
        const int code = static_cast<unsigned char>(*c);
        if ((*cache.mapping)[code] != code || cache.widths[code] != -1 || cache.outlines[code])
            continue;
        element->Load(code);
        const int width = element->width(code);
        if (width < 0) continue;
        VelDB::ObjectPtr<> outline(CreateOutlineForCache(cache.fontNumber, code, false));
        if (!outline) continue;
        fontCacheWidthAdd(cache.fontNumber, code, width, false);
        fontCacheOutlineAdd(cache.fontNumber, code, outline.release());
    }
}

void FontCaching::fontCacheUnicodeWrite(VelSys::fil* f) {
    // By index: completing the digits may make the cache list grow.
    for (std::size_t i = 0; i < mCaches.size(); ++i) {
        const std::shared_ptr<FontCache> cache = mCaches[i];
        const char* registered = fonnumtonam(cache->fontNumber);
        if (!cache->used || !registered) continue;
        const std::string name = registered;
        if (isDisk(cache->fontNumber) && !cache->IsPageFont() && cache->twoBytePrefix == 0)
            completeDigits(*cache);
        WriteFontCacheRecord(f, *cache, name);
    }
    VelSys::filwri32sub(f, kSectionEnd);
}

void FontCaching::applySectionRecord(int font, FontCacheRecord& record) {
    const int i = find([&](const FontCache& c) {
        return c.fontNumber == font && c.twoBytePrefix == record.twoBytePrefix &&
               c.unicodePage == record.unicodePage && c.lowRange == record.lowRange;
    });
    FontCache* cache = i >= 0 ? mCaches[i].get() : nullptr;
    if (!cache) {
        auto made = std::make_shared<FontCache>(font, -1, record.twoBytePrefix);
        made->unicodePage = record.unicodePage;
        mCaches.push_back(made);
        cache = made.get();
    }
    cache->ascent = record.ascent;
    cache->descent = record.descent;
    cache->lowRange = record.lowRange;
    if (record.ascent == 0 && record.descent == 0) CalculateAscentDescent(font);
    for (int code = 0; code < FontCache::kCodes; ++code) {
        if (record.widths[code]) cache->widths[code] = *record.widths[code];
        if (record.outlines[code]) {
            cache->outlines[code] = std::move(record.outlines[code]);
            // A transformed outline of the replaced one would show the old shape.
            cache->transformedOutlines[code].reset();
            if (code > 127 && cache->widths[code] < 0) cache->widths[code] = 0;
        }
        if (record.mapping[code]) {
            if (!cache->mapping)
                cache->mapping = std::make_unique<std::array<std::int32_t, FontCache::kCodes>>();
            (*cache->mapping)[code] = *record.mapping[code];
        }
        if (record.alternateWidths[code])
            cache->alternateWidths[code] = *record.alternateWidths[code];
    }
    for (std::size_t b = 0; b < record.leadBytes.size(); ++b)
        cache->doubleByteTable[b] = static_cast<char>(record.leadBytes[b]);
}

bool FontCaching::fontCacheUnicodeRead(VelSys::fil* f, int version, bool interpret, int end) {
    const std::int64_t fileEnd = VelSys::filgeteof64(f);
    const std::int64_t sectionEnd = end < 0 ? fileEnd : std::min<std::int64_t>(end, fileEnd);
    const bool fileWasSound = VelSys::filerr(f) == 0;
    bool intact = true;
    SectionFonts fonts(*this);
    for (;;) {
        const std::int64_t at = VelSys::filpos64(f);
        if (at + 4 > sectionEnd) {
            VelSys::debug("font-cache section ends without its closing -1\n");
            return false;
        }
        const std::int32_t length = VelSys::filrea32sub(f);
        if (length == kSectionEnd) break;
        const std::int64_t recordEnd = at + 4 + static_cast<std::int64_t>(length);
        // A length that goes backwards or leaves the section ends the section:
        // nothing after it can be found again.
        if (length < 0 || recordEnd > sectionEnd) {
            VelSys::debug("font-cache section: record length %d at %lld out of bounds\n", length,
                          static_cast<long long>(at));
            if (end >= 0) VelSys::filpos64(f, sectionEnd);
            return false;
        }
        if (interpret) {
            FontCacheRecord record;
            if (!ReadFontCacheRecord(f, version, recordEnd, record)) {
                VelSys::debug("font-cache section: record at %lld damaged, skipped\n",
                              static_cast<long long>(at));
                intact = false;
            } else if (record.twoBytePrefix < 0 || record.twoBytePrefix > 0xFF ||
                       record.unicodePage < -1) {
                VelSys::debug("font-cache section: record of '%s' has a bad prefix or page\n",
                              record.name.c_str());
                intact = false;
            } else if (const int font = fonts.of(record); font != -1) {
                applySectionRecord(font, record);
            } else {
                VelSys::debug("font-cache section: no font for '%s', record skipped\n",
                              record.name.c_str());
            }
        }
        if (fileWasSound && VelSys::filerr(f) != 0) return false;
        VelSys::filpos64(f, recordEnd);
    }
    ResetWidthCache();
    return intact;
}

void FontCaching::fontCacheDump(VelSys::fil* f) const {
    static const char kLine[] = "----------------------------------\n";
    for (const auto& c : mCaches) {
        const char* name = fonnumtonam(c->fontNumber);
        VelSys::filwrifmt(f, "%s", kLine);
        VelSys::filwrifmt(f, "FontNumber     \t: %X\n", static_cast<unsigned>(c->fontNumber));
        VelSys::filwrifmt(f, "FontNumberSpecial: %X\n", static_cast<unsigned>(c->lowRange));
        VelSys::filwrifmt(f, "internalNumber \t: %X\n",
                          static_cast<unsigned>(pageFontIndexOf(c->fontNumber)));
        VelSys::filwrifmt(f, "UniNumber \t  \t: %X\n", static_cast<unsigned>(c->unicodePage));
        VelSys::filwrifmt(f, "2ByteNumber    \t: %X\n", static_cast<unsigned>(c->twoBytePrefix));
        VelSys::filwrifmt(f, "ascent    \t\t: %d\n", c->ascent);
        VelSys::filwrifmt(f, "descent    \t\t: %d\n", c->descent);
        VelSys::filwrifmt(f, "FontName \t  \t: %s\n", name ? name : "");
        VelSys::filwrifmt(f, "%s", kLine);
        for (int code = 0; code < FontCache::kCodes; ++code) {
            VelSys::filwrifmt(f, " %3X: ", static_cast<unsigned>(code));
            if (c->mapping)
                VelSys::filwrifmt(f, c->outlines[code] ? "*%04x" : " %04x",
                                  static_cast<unsigned>((*c->mapping)[code]));
            else if (c->widths[code] < 0)
                VelSys::filwrifmt(f, "     ");
            else
                VelSys::filwrifmt(f, " %04d", c->widths[code]);
            if (code % 16 == 15) VelSys::filwrifmt(f, "\n");
        }
    }
}

}  // namespace QuillonCore
