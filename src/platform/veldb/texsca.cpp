#include "platform/veldb/texsca.h"

#include <cstring>

namespace VelDB {

namespace {
texsca::ScriptChangeFunction gScriptChange = nullptr;

bool isSpecial(unsigned char byte) {
    return byte == 19 || (byte >= 22 && byte <= 30) || byte == 32;
}

int classOf(int kind) {
    switch (kind) {
        case texsca::kCharacter:
            return texsca::kMaskCharacters;
        case texsca::kSpecial:
            return texsca::kMaskSpecials;
        default:
            return texsca::kMaskCodes;
    }
}
}  // namespace

texsca::texsca(const textyp& stream) : texsca(stream.GetBufferStart(), stream.GetBufferEnd()) {}

texsca::texsca(const unsigned char* start, const unsigned char* end)
    : mStart(start), mAt(start), mEnd(start && end >= start ? end : start) {}

int texsca::getnex(int mask) {
    for (;;) {
        const int kind = readItem();
        if (kind == kEnd || (classOf(kind) & mask)) return kind;
    }
}

int texsca::readItem() {
    if (mAt == mEnd || *mAt == textyp::kEndOfText) return kEnd;
    const unsigned char byte = *mAt++;
    if (byte == textyp::kParameterCode) {
        if (mEnd - mAt < 5) {
            mAt = mEnd;
            return kEnd;
        }
        mParameter = *mAt;
        std::memcpy(&mValue, mAt + 1, sizeof mValue);
        mAt += 5;
        if (mParameter != textyp::kFontParameter) return kParameter;
        mFont = mValue;
        scriptChange(mFont, mLeadBytes.data());
        return kFont;
    }
    mCode = byte;
    if (isSpecial(byte)) return kSpecial;
    if (mLeadBytes[byte] && mAt != mEnd) mCode = byte * 256 + *mAt++;
    return kCharacter;
}

std::ptrdiff_t texsca::getNextPaintCode() {
    for (int kind = getnex(kMaskCodes); kind != kEnd; kind = getnex(kMaskCodes))
        if (kind == kParameter && mParameter == 0) return (mAt - 6) - mStart;
    return -1;
}

bool texsca::atFontCode(std::int32_t* font) const {
    if (mAt == mEnd || *mAt != textyp::kParameterCode || mEnd - mAt < 6) return false;
    if (mAt[1] != textyp::kFontParameter) return false;
    std::memcpy(font, mAt + 2, sizeof *font);
    return true;
}

int texsca::getNextCharString(int font, bool used[256]) {
    int marked = 0;
    for (;;) {
        std::int32_t next = 0;
        if (atFontCode(&next) && next != font) return marked;
        const int kind = readItem();
        if (kind == kEnd) return marked;
        if ((kind == kCharacter || kind == kSpecial) && mCode < 256 && used) {
            used[mCode] = true;
            ++marked;
        }
    }
}

void texsca::scriptChange(const unsigned char* leadBytes256) {
    if (leadBytes256)
        std::memcpy(mLeadBytes.data(), leadBytes256, mLeadBytes.size());
    else
        mLeadBytes.fill(0);
}

void texsca::scriptChange(int font, unsigned char* leadBytes256) {
    if (!leadBytes256) return;
    std::memset(leadBytes256, 0, 256);
    if (gScriptChange) gScriptChange(font, leadBytes256);
}

void texsca::SetScriptChangeFunction(ScriptChangeFunction function) {
    gScriptChange = function;
}

texsca::ScriptChangeFunction texsca::GetScriptChangeFunction() {
    return gScriptChange;
}

}  // namespace VelDB
