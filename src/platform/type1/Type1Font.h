#pragma once
// A Type 1 font program being built: the font's name, per code (0 to 255) a
// glyph name, an advance width and an outline (Type1Glyph), the Mac OS Roman
// encoding mark and the vertical metrics. Written as PFA (cleartext part,
// hex eexec section, zeros trailer) or PFB (the same as segments 0x80 01,
// 0x80 02, 0x80 01, 0x80 03), with FontMatrix 0.001, FontBBox from the
// outlines, an Encoding of the added codes, a Private dictionary with the
// four standard Subrs and lenIV 4, and one charstring per added code plus
// .notdef.
//
// Names are made safe for PostScript: characters other than letters, digits,
// '.', '_', '-' and '+' become '_', names are cut to their limits (font
// name 127, glyph names 31), and a glyph name that is empty, ".notdef" or
// already taken by another code is replaced by a name of its own
// ("glyphNNN", or the name with ".cNNN" appended), so that every code keeps
// its own glyph. Widths are clamped like coordinates (Type1Glyph).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/type1/Type1Glyph.h"

namespace Fonts {

class Type1Font {
  public:
    enum class Format { PFA, PFB };

    explicit Type1Font(const std::string& name);

    const std::string& name() const { return mName; }

    // Adds (or starts again) the code with this glyph name.
    void addChar(unsigned char code, const std::string& glyphName);
    // The glyph of an added code, null for a code not added.
    Type1Glyph* editChar(unsigned char code);
    const Type1Glyph* glyph(unsigned char code) const;
    // The width of any code, in 1/1000 em (0 until set).
    void setCharWidth(unsigned char code, int width);
    int charWidth(unsigned char code) const { return mWidths[code]; }
    bool hasChar(unsigned char code) const { return mGlyphs[code] != nullptr; }
    // The glyph name the code is written under ("" for a code not added).
    const std::string& glyphName(unsigned char code) const { return mNames[code]; }
    int glyphCount() const;

    // The codes are those of Mac OS Roman: a host embedding the font may
    // name that encoding as the base of its own.
    void setMacRomanEncoding(bool macRoman) { mMacRoman = macRoman; }
    bool hasMacRomanEncoding() const { return mMacRoman; }
    // Ascent and descent in 1/1000 em, kept for the host (a Type 1 program
    // has no place for them).
    void setAscent(int ascent) { mAscent = ascent; }
    void setDescent(int descent) { mDescent = descent; }
    int ascent() const { return mAscent; }
    int descent() const { return mDescent; }

    // The box of every glyph's outline; all 0 when no glyph draws.
    std::array<int, 4> fontBBox() const;

    // The font program.
    std::vector<std::uint8_t> program(Format format) const;
    // Writes the program by the library's output rule (a temporary file
    // renamed over path when whole); false when it cannot be written
    // completely, and then nothing is left behind.
    bool write(const std::string& path, Format format) const;

  private:
    // The cleartext part up to "currentfile eexec", and the plain text of
    // the encrypted part.
    std::string clearPart() const;
    std::vector<std::uint8_t> privatePart() const;
    std::string uniqueGlyphName(unsigned char code, const std::string& wanted) const;

    std::string mName;
    std::array<std::string, 256> mNames;
    std::array<int, 256> mWidths{};
    std::array<std::unique_ptr<Type1Glyph>, 256> mGlyphs;
    bool mMacRoman = false;
    int mAscent = 0;
    int mDescent = 0;
};

}  // namespace Fonts
