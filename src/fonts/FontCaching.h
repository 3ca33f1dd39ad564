#pragma once
// The per-host cache of what text layout and output need of each font:
// widths, outlines as document-model paths (also through a matrix), the
// code-to-Unicode mapping, ascent and descent, the lead bytes of two-byte
// fonts and the page fonts that carry Unicode characters a base font cannot
// encode in one byte.
//
// Caches are created on demand and live as long as the FontCaching that made
// them; nothing is evicted. Copies of a FontCaching share its caches
// (shared ownership: each cache is freed once, by the last owner);
// CopyFonts makes independent copies.
//
// Font numbers below 0 (-1 is the text engine's "no font") never create a
// cache: the lookups answer with their defaults. Codes are single bytes
// (0 to 255) or two-byte codes lead * 256 + trail (up to 0xFFFF); other
// values are missing characters.

#include <memory>
#include <vector>

#include "fonts/ATMFixedMatrix.h"
#include "fonts/FontCache.h"

namespace VelSys {
class fil;
}

namespace VelDB {
class Object;
class SpatialTree;
class Text;
}  // namespace VelDB

namespace QuillonCore {

class FontOutlineInterface;
struct FontCacheRecord;

// Cached outlines of disk fonts are the host's glyph outlines walked with
// this factor (2560000 / 0x68200) around the centre of the coordinate space,
// with both coordinates negated: a cached point (p, q) is the glyph point
// (x, y) as (-y, -x) times kGlyphUnitsPerEm / unitsPerEm * factor.
inline constexpr double kOutlineWalkFactor = 2560000.0 / 0x68200;

class FontCaching {
  public:
    FontCaching() = default;
    // Copies share the caches.
    FontCaching(const FontCaching&) = default;
    FontCaching& operator=(const FontCaching&) = default;

    // When set, a character without outline is reported to the user.
    static bool msShowFatalFontErrors;

    // Deep-copies every cache of other that has no counterpart here (same
    // number, prefix, page and range).
    void CopyFonts(const FontCaching& other);

    // Width of a code in the cache's units; computed from the disk font on
    // first use. Unknown widths give 0, or (allowNegative) -1 the first time
    // and -2 afterwards.
    int GetCharacterWidth(int font, int code, bool allowNegative, bool alternate);
    // The cached width, -1 when there is none.
    int fontCacheWidthGet(int font, int code, bool alternate);

    // Unicode value of a code; full: all 32 bits of a base font's mapping,
    // else the low 16.
    unsigned fontCacheUnicodeGet(int font, int code, bool full);
    // For a printable ASCII code of a font with a mapping: its Unicode value
    // (and font becomes the base font). Otherwise the code unchanged.
    int fontCacheBaseToUnicode(int& font, unsigned code, bool keep);
    // A hook that changes nothing; returns 0.
    int UpdateMapping(int*, unsigned, bool);
    // The font (base, or a page font of it) that holds the Unicode
    // character; registers a new page font when needed. -1 when the base is
    // not a registered font number, the character lies outside 0 to 0xFFFF,
    // or every page-font index is taken.
    int fontCacheAddFont(int font, int unicode);

    // The 256 lead-byte flags of a font (created with its cache).
    const char* fontCacheDoubleByteTable(int font);
    bool IsTwoByteFont(int font);
    bool IsFirstPartOfTwoBytes(int font, int lead) const;

    void fontCacheAscentDescentGet(int font, int* ascent, int* descent);
    void CalculateAscentDescent(int font);
    // True when the font has a cache whose ascent and descent stay 0 after
    // they are calculated; a font without cache is never incomplete.
    bool fontCacheIncompleteFont(int font);
    bool hasStandardAscentForFont(int font) const;
    bool hasStandardDescentForFont(int font) const;
    void setAscentCompensation(int font, int value);
    void setDescentCompensation(int font, int value);

    bool fontHasOutlines(int font) const;
    bool fontHasOutlineForCharacter(int font, int code) const;
    // The outline of a code (a compound of paths), made on first use and
    // owned by the cache; null when the code has none.
    VelDB::Object* OutlineGetAfterGeneration(int font, int code, bool quiet);
    // The outline transformed by m (in document-model coordinates around the
    // centre of the coordinate space), owned by the cache. Valid until the
    // next request for the same font and code: a request with another matrix
    // or extra value replaces it.
    VelDB::Object* TransformedOutlineGet(int font, int code, const ATMFixedMatrix& m, int extra);
    // Feeds the outline of a code, mapped by m, to out.
    void GenerateOutlinesForCharacter(int font, int code, const ATMFixedMatrix& m,
                                      FontOutlineInterface& out);
    // Makes the outlines of every character of the tree's text objects.
    void UpdateOutlines(VelDB::SpatialTree* tree);

    void ClearUsedFlags();
    void SetUsedFlags(int font);
    // -1 without a current cache, else the current cache's next error number.
    int IncreaseErrorNumber();

    // The job file's font-cache section (record format in FontCacheRecord.h).
    // Writes a record for every used cache whose font has a registered name
    // (completing the digits of disk fonts first), then -1.
    void fontCacheUnicodeWrite(VelSys::fil* f);
    // Reads a section up to its closing -1, or up to end (-1: the file's
    // end), whichever comes first. interpret false only steps over it. Fonts
    // are found by name; a font this machine lacks becomes a ghost font, and
    // page fonts are made again for their Unicode pages. A damaged record
    // (fields beyond its length) is skipped whole; a length that leaves the
    // section, the end of the file or a read error end the section. True
    // when every record was sound and the closing -1 was found.
    // Outlines a record replaces are deleted: outline pointers handed out
    // before stay valid only until a section is read.
    bool fontCacheUnicodeRead(VelSys::fil* f, int version, bool interpret, int end = -1);
    // A readable listing of every cache: number, range, page, prefix,
    // metrics, name, and per code its Unicode value and whether it has an
    // outline (or, without a mapping, its width).
    void fontCacheDump(VelSys::fil* f) const;

    // Every cache, in order of creation (for the job-file section and dumps).
    const std::vector<std::shared_ptr<FontCache>>& Caches() const { return mCaches; }

  private:
    friend struct FontCachingTestAccess;

    int fontCacheWidthAdd(int font, int code, int width, bool alternate);
    int CalculateWidth(int font, int code, int unicode, bool alternate);
    int fontCacheCharacterGet(int* font, unsigned unicode);
    FontCache* fontCacheNew(int font, int unicode, int prefix);
    int fontCacheStatus(int font, int unicode, int prefix);
    void fontCacheAscentDescentSet(int font, int ascent, int descent);
    VelDB::Object* fontCacheOutlineGet(int font, int code);
    void fontCacheOutlineAdd(int font, int code, VelDB::Object* outline);
    VelDB::Object* CreateOutlineForCache(int font, int code, bool);
    FontOutline* fontCacheTransformedOutlineGet(int font, int code);
    void AddOutlinesToFontCache(const VelDB::Text* text);
    void ReportMissingOutline(int font, int code, unsigned unicode) const;
    // Widths and outlines of "0123456789-./+" from the disk font, for a
    // section record.
    void completeDigits(FontCache& cache);
    void applySectionRecord(int font, FontCacheRecord& record);

    // Index of the first cache (current one first, then list order) that
    // the predicate accepts; -1 when none does.
    template <typename Match>
    int find(Match match) const;
    // The cache keyed (font, prefix); makeCurrent records the hit.
    FontCache* keyed(int font, int prefix, bool makeCurrent);
    const FontCache* keyed(int font, int prefix) const;

    std::vector<std::shared_ptr<FontCache>> mCaches;
    int mCurrent = -1;
};

template <typename Match>
inline int FontCaching::find(Match match) const {
    const int count = static_cast<int>(mCaches.size());
    if (mCurrent >= 0 && mCurrent < count && match(*mCaches[mCurrent])) return mCurrent;
    for (int i = 0; i < count; ++i)
        if (match(*mCaches[i])) return i;
    return -1;
}

// The lead-byte counter of the text engine: the two-byte lead bytes of the
// font changed to last.
void ChangeFont(FontCaching& cache, int font);
// 2 for a lead byte of the current two-byte font, else 1.
int chabytes(int byte);
int GetCachedFontIndex();
void ClearCachedFont();

}  // namespace QuillonCore
