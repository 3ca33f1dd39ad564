#pragma once
// The font registry: the one process-wide list of the fonts the editor knows.
//
// Every font is named by a font number (fonts/FontNumber.h). The registry maps
// numbers to PostScript, family and style names, groups fonts into families,
// sorts the families for menus, turns a name found in a document back into a
// number and chooses the default fonts. The host fills it with AddFont; the
// library adds disk fonts, the page fonts that carry Unicode characters and
// the fonts a job file names.
//
// Plain global state, used from the host's user-interface thread only.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/FontIterator.h"
#include "fonts/QuillonFontInfo.h"

namespace QuillonCore {

class FontCaching;

// The registered fonts in registry order; a font's position is its font index.
extern std::vector<QuillonFontInfo> sFonts;
// Family indices in menu order (after SortFontFamilies).
extern std::vector<int> sSortedFamilyNumbers;
// When set, an AddFont that makes a new family sorts the families again.
extern bool gSortFontFamiliesWhenFontsAdded;
// The fourteen standard PostScript font names, null-terminated. Offered to
// callers; "ZapfDingBats" is spelled with a capital B on purpose.
extern const char* const gBase14FontList[15];

// Registers a font. A name already registered (without regard to case) is
// silently not added again. Always returns 0.
int AddFont(int number, const std::string& psName, const std::string& familyName,
            const std::string& styleName, int hostValue);
// Empties the font and family lists and marks the registry uninitialised.
void ResetFontList();
// Initialises the registry; bit 0x04 of flags loads all disk fonts, bit 0x10
// is ignored.
void LoadAllFonts(int flags);
// Chooses the two default fonts; false when a preferred name (other than the
// one blank " ", "no preference") is not found. familiesSorted tells whether
// the families were sorted.
bool SetupDefaultFonts(const std::string& preferredName, FontCaching* cache, bool& familiesSorted);
// Sorts the styles within each family and the families by name into
// sSortedFamilyNumbers.
void SortFontFamilies();

int GetFontIndex(int number);
// Position of the font whose PostScript name equals name without regard to
// case, or -1.
int GetFontIndexByName(std::string_view name);
// "" for an index outside the family list.
std::string GetFontFamilyName(int familyIndex);
// "" for an unregistered number.
std::string GetFontFamilyNameFromFont(int number);
int GetNumberOfFontFamilies();

// The width of a character (code 0 or more; above 255 for a two-byte code)
// from the font cache, through a small per-font table of single-byte widths.
int CharacterWidth(FontCaching& cache, int code, int number, bool allowNegative, bool alternate);
// Must be called when the widths of the font cache may have changed.
void ResetWidthCache();

// The PostScript name of the page font carrying the page of codePoint
// (0 to 0xFFFF) for the base font named baseName: "KELM04_Base" for the high
// part of page 0x04, "KELMG4_Base" for its low part (low byte 0x00 to 0x20,
// except U+0020). Empty for a code point outside the Basic Multilingual Plane.
std::string PageFontName(int codePoint, std::string_view baseName);
// What fongetuni gives for a font registered under name: for a name that
// starts like a page font's ("KELM04", "KELMG4"), the page << 8, with 0x40
// added for a high-part page; -1 for any other name.
int PageFontNamePage(std::string_view name);

// Whether a language tag ("ja", "ja-JP", "ja_JP.UTF-8") names Japanese.
bool IsJapaneseLanguage(std::string_view tag);
// Overrides the once-per-process decision whether the user works in Japanese
// (taken from the user's first language otherwise).
void SetUserWorksInJapanese(bool japanese);

}  // namespace QuillonCore

// The PostScript name of a registered font, or null. The pointer stays valid
// only until the registry changes: copy it before adding or sorting fonts.
const char* fonnumtonam(int number);
// The number of the font with this name (see the registry's lookup rules), or
// -1; -1 also when a cache is given and reports the font incomplete.
int FontNameToNumber(const char* name, bool tryVariants, QuillonCore::FontCaching* cache);
// The name to write into output; "Helvetica" for an unknown number.
std::string FontPSName(int number);
// "Regular", "Bold", "Oblique" or "Bold Oblique" from bits 30 and 31.
std::string GetFontStyleName(int number);
// The n-th font (registry order) of the family at sortedFamily in
// sSortedFamilyNumbers; -1 when there is none.
int famfon(int sortedFamily, int n);
int fondef();
int fondef2();
// Registers number (which must carry a page-font index) as the page font of
// codePoint's page for its base font.
void fonaddunicode(int number, int codePoint);
// For a page font: its page << 8, with 0x40 added for a high-part page font;
// -1 otherwise.
int fongetuni(int number);

// No font of the platform has lead bytes or a code page other than Mac Roman.
bool FontHasMacRomanEncoding(int number);
int ConvertUnicodeToText(wchar_t character, int number, char* out, unsigned& length);
bool CanConvertUnicodeToText(int number);
// Fills the 256-byte table with zeros.
void FontGetDoubleByteTable(int number, char* table);
bool scriptTable(unsigned char byte);
void scriptchange(int number);
