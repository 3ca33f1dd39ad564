#pragma once
// Ghost fonts: registry entries for fonts known only by their name, such as a
// font named in PDF or PostScript data or in a job file from a machine that
// had the font. The text keeps the name and gets a font number; output writes
// the font's own name again (FontPSName).
//
// A ghost font is registered as "qbxGF_" followed by the font's name, under a
// number from 0x10000000 to 0x1000FFFF (bit 28: no outlines of its own). The
// numbers stay in the low 16 bits so that they never reach the page-font bits;
// when the range is used up, no further ghost font is made.
//
// Plain process-wide state, used from the host's user-interface thread only.

#include <string>

namespace QuillonCore {

class FontCaching;

inline constexpr char kGhostFontPrefix[] = "qbxGF_";
inline constexpr int kGhostFontPrefixLength = 6;
inline constexpr int kFirstGhostFontNumber = 0x10000000;
inline constexpr int kLastGhostFontNumber = 0x1000FFFF;

class GhostFont {
  public:
    // An invalid ghost font: number -1, empty name.
    GhostFont() = default;
    // name must be a ghost name and number a positive number with bit 28
    // set; otherwise (with a diagnostic) the number becomes -1.
    GhostFont(const char* name, int number);
    GhostFont(const GhostFont&) = default;
    GhostFont& operator=(const GhostFont&) = default;
    virtual ~GhostFont() = default;

    // The ghost font for a font name, registered when needed: subset tags
    // ("ABCDEF+") and a trailing "*N" behind them removed, the clone names of
    // the standard fonts mapped back to the standard names, leading
    // non-letters dropped. Invalid when nothing is left of the name, when the
    // ghost numbers are used up or when the registry does not give back a
    // ghost number for the name.
    static GhostFont get(const char* name, FontCaching& cache);
    // Maps from to to (replacing an earlier mapping of from); when to is
    // itself mapped, from maps to what to maps to.
    static void addNameMapping(const char* from, const char* to);
    // The name the mapping gives for name, or name itself.
    static std::string mappedName(const std::string& name);

    // The number the next new ghost font gets. Numbers the registry already
    // knows are skipped when a ghost font is made.
    static int nextGhostNumber();
    // For hosts that rebuild the registry (and for tests); a number outside
    // the ghost range makes every new ghost font invalid.
    static void setNextGhostNumber(int number);

    // -1 for an invalid ghost font.
    int getFontNumber() const { return mFontNumber; }
    bool isValid() const { return mFontNumber != -1; }
    // The full registry name, prefix included ("" when invalid).
    const std::string& getRegisteredName() const { return mName; }
    // The name without the prefix; null when the stored name is shorter than
    // the prefix. Valid as long as this object.
    const char* getFontName() const;

  private:
    int mFontNumber = -1;
    std::string mName;
};

}  // namespace QuillonCore

// The name is at least six characters long and starts with "qbxGF_".
bool isGhostFont(const char* name);
// The name after its first six characters ("" for a shorter or null name).
// Points into name.
const char* ghostFontToFont(const char* name);
// The name without the prefix when it is a ghost name, otherwise name itself.
// Points into name.
const char* filterGhostFonts(const char* name);
