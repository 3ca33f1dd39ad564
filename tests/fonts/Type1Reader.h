#pragma once
// The tests' own reading of a Type 1 font program, written from the format's
// description independently of the builder: PFA and PFB framing, the eexec
// and charstring decryption, and charstrings disassembled to text
// ("0 500 hsbw 100 0 rmoveto ... endchar").

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace QuillonTest {

using Bytes = std::vector<std::uint8_t>;

struct Type1Parts {
    std::string clear;    // up to and including "currentfile eexec\n"
    Bytes eexec;          // the encrypted section (binary)
    std::string trailer;  // the zeros and cleartomark
    bool ok = false;
};

Type1Parts readPfa(const Bytes& file);
// Checks the segment markers 0x80 01, 02, 01, 03 and their lengths.
Type1Parts readPfb(const Bytes& file);

// Type 1 decryption with the four lead bytes dropped.
Bytes decryptType1(const Bytes& cipher, std::uint16_t key);

// The decrypted eexec section and, by glyph name, each charstring
// disassembled (or "error: ..." when it does not decode).
struct Type1Private {
    std::string text;
    std::map<std::string, std::string> charstrings;
};
Type1Private readPrivate(const Type1Parts& parts);

// A font program opened by FreeType from memory.
class MemoryFace {
  public:
    explicit MemoryFace(const Bytes& data);
    ~MemoryFace();
    MemoryFace(const MemoryFace&) = delete;
    MemoryFace& operator=(const MemoryFace&) = delete;
    // Null when FreeType refuses the program.
    FT_Face get() const { return mFace; }
    // The glyph, unscaled and unhinted; null when it does not load.
    FT_GlyphSlot load(FT_UInt index) const;
    // The glyph of a code of the font's own encoding (a Type 1 Encoding).
    FT_GlyphSlot loadCode(int code) const;

  private:
    Bytes mData;
    FT_Library mLibrary = nullptr;
    FT_Face mFace = nullptr;
};

Bytes readFile(const std::string& path);
void writeFile(const std::string& path, const Bytes& data);
// Runs a command line; its exit status, its stdout+stderr in output.
int runCommand(const std::string& command, std::string& output);

}  // namespace QuillonTest
