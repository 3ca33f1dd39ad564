#pragma once
// The text scanner: walks the items of a text stream (textyp).
//
// Item kinds returned by getnex (and the classes its mask selects):
//   kEnd        0  end of the stream (byte 31 or the buffer's end, or a
//                  parameter code cut short by the buffer's end)
//   kCharacter  1  a character: code() is the byte, or lead * 256 + trail
//                  for a two-byte character                (mask bit 1)
//   kParameter  2  a parameter code other than the font:    (mask bit 2)
//                  parameter() and value()
//   kFont       3  a font code (parameter 3): value() is the font number
//                                                          (mask bit 2)
//   kSpecial    4  a special character: 19 and 22 to 30, and the space 32;
//                  code() is the byte                      (mask bit 4)
// getnex(7) reports every item; an item whose class the mask leaves out is
// passed over (a font code is still followed for the lead bytes).
//
// Two-byte characters. The scanner keeps a lead-byte table (initially no
// lead bytes). Two ways set it, and both exist because the registry and the
// text code need different things:
//   - the process-wide script-change function (SetScriptChangeFunction): at
//     every font code the scanner calls it with the font number and its
//     table, which the function fills (nonzero = lead byte);
//   - scriptChange(table): the caller hands this scanner a table directly
//     (for example the font cache's table of the font it walks); it holds
//     until the next font code.
//
// The walks 4.2 needs on top of getnex:
//   getNextPaintCode(): the offset (from the stream's start) of the next
//     paint code (parameter 0), -1 when there is none; with
//     textyp::SetParameterValue a caller rewrites it in place.
//   getNextCharString(font, used): from the cursor up to the next font code
//     for another font (not taken) or the end, marks used[code] for every
//     single-byte character and special byte it passes; returns how many it
//     marked. Two-byte characters are passed over (the table has 256 entries).

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/veldb/textyp.h"

namespace VelDB {

class texsca {
  public:
    using ScriptChangeFunction = void (*)(int font, unsigned char* leadBytes256);

    enum Kind { kEnd = 0, kCharacter = 1, kParameter = 2, kFont = 3, kSpecial = 4 };
    enum Mask { kMaskCharacters = 1, kMaskCodes = 2, kMaskSpecials = 4, kMaskAll = 7 };

    explicit texsca(const textyp& stream);
    texsca(const unsigned char* start, const unsigned char* end);

    int getnex(int mask);
    // The next character (kCharacter or kSpecial); kEnd at the end.
    int getnexcha() { return getnex(kMaskCharacters | kMaskSpecials); }
    // The next parameter or font code; kEnd at the end.
    int getnexcod() { return getnex(kMaskCodes); }

    std::ptrdiff_t getNextPaintCode();
    int getNextCharString(int font, bool used[256]);

    int code() const { return mCode; }
    int parameter() const { return mParameter; }
    std::int32_t value() const { return mValue; }
    int font() const { return mFont; }  // the current font, -1 before any font code

    void scriptChange(const unsigned char* leadBytes256);
    // Fills a 256-byte table for the font through the installed function
    // (all zero without one).
    static void scriptChange(int font, unsigned char* leadBytes256);
    static void SetScriptChangeFunction(ScriptChangeFunction function);
    static ScriptChangeFunction GetScriptChangeFunction();

  private:
    int readItem();
    // The kind of the item at the cursor without taking it; the font code's
    // value in *font.
    bool atFontCode(std::int32_t* font) const;
    const unsigned char* mStart;
    const unsigned char* mAt;
    const unsigned char* mEnd;
    std::array<unsigned char, 256> mLeadBytes{};
    int mCode = 0;
    int mParameter = 0;
    std::int32_t mValue = 0;
    int mFont = -1;
};

}  // namespace VelDB
