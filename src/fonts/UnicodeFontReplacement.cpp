#include "fonts/UnicodeFontReplacement.h"

#include <climits>

#include "fonts/BaseFontReplacement.h"
#include "fonts/FontCaching.h"

namespace QuillonCore {

UnicodeFontReplacement::UnicodeFontReplacement(FontCaching* cache,
                                               std::shared_ptr<BaseFontReplacement> base,
                                               long unicodeValue, long originalFontNumber,
                                               long marker)
    : mCache(cache),
      mBase(std::move(base)),
      mUnicodeValue(unicodeValue),
      mOriginalFontNumber(originalFontNumber),
      mMarker(marker) {
    if (mBase)
        mBase->RegisterSimpleEventHandler(
            this, [this] { mCachedNumber.reset(); }, BaseFontReplacement::kSettingsChanged);
}

long UnicodeFontReplacement::GetReplacementFontNumber() const {
    if (mCachedNumber) return *mCachedNumber;
    if (!mCache || !mBase) return -1;
    const long base = mBase->GetReplacementFontNumber();
    // Font numbers and code points are 32-bit values; anything wider names
    // no font.
    if (base < INT_MIN || base > INT_MAX || mUnicodeValue < INT_MIN || mUnicodeValue > INT_MAX)
        return -1;
    const int number =
        mCache->fontCacheAddFont(static_cast<int>(base), static_cast<int>(mUnicodeValue));
    if (number != -1) mCachedNumber = number;
    return number;
}

}  // namespace QuillonCore
