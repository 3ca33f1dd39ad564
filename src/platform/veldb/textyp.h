#pragma once
// The text stream of a text object: a byte buffer with the object's origin,
// box and matrix.
//
// Encoding (the text engine's): byte 0 starts a parameter code of six bytes
// (0, the parameter index k, then the 32-bit value in the machine's byte
// order); 31 ends the text; every other byte is a character or a special
// character (19 and 22 to 32), and in a two-byte font a lead byte and the
// byte after it form one character. The stream itself does not know which
// fonts are two-byte: the scanner asks (texsca).

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/veldb/mattyp.h"

namespace VelDB {

class textyp {
  public:
    inline static constexpr unsigned char kParameterCode = 0;
    inline static constexpr unsigned char kEndOfText = 31;
    inline static constexpr int kFontParameter = 3;

    const unsigned char* GetBufferStart() const { return mBytes.data(); }
    const unsigned char* GetBufferEnd() const { return mBytes.data() + mBytes.size(); }
    const std::vector<unsigned char>& bytes() const { return mBytes; }

    // Appends a parameter code (index 0..255) with its value.
    void AddParameterValue(int k, std::int32_t value);
    // Appends characters as they are (no end-of-text byte).
    void AddCharacters(const unsigned char* bytes, std::size_t count);
    void AddCharacter(unsigned char byte) { mBytes.push_back(byte); }
    // Rewrites the value of the parameter code starting at `offset` (as
    // texsca::getNextPaintCode gives it); false when no whole code starts
    // there.
    bool SetParameterValue(std::ptrdiff_t offset, std::int32_t value);
    // Replaces the whole buffer.
    void SetBytes(std::vector<unsigned char> bytes) { mBytes = std::move(bytes); }

    int originV = 0;
    int originH = 0;
    int boxHeight = 0;
    int boxWidth = 0;
    mattyp matrix;

  private:
    std::vector<unsigned char> mBytes;
};

}  // namespace VelDB
