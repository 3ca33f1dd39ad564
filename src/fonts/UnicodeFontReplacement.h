#pragma once
// One Unicode page of a missing font: its characters are shown in the page
// font of the base font's current replacement that holds the page.
//
// The page font found is kept until the base replacement's font changes
// (kSettingsChanged), so the page characters always follow the font the
// rest of the text is shown in. The FontCaching must outlive this object.

#include <memory>
#include <optional>

#include "editing/EventReceiver.h"
#include "fonts/FontReplacement.h"

namespace QuillonCore {

class BaseFontReplacement;
class FontCaching;

class UnicodeFontReplacement : public FontReplacement, public EventReceiver {
  public:
    UnicodeFontReplacement(FontCaching* cache, std::shared_ptr<BaseFontReplacement> base,
                           long unicodeValue, long originalFontNumber, long marker);

    // The page font of the base replacement's font for this page; -1 (not
    // kept, so that a later call tries again) when there is none.
    long GetReplacementFontNumber() const override;
    long GetOriginalFontNumber() const override { return mOriginalFontNumber; }
    long GetReplacementFontMarker() const override { return mMarker; }
    long GetUnicodeValue() const { return mUnicodeValue; }

  private:
    FontCaching* mCache;
    std::shared_ptr<BaseFontReplacement> mBase;
    long mUnicodeValue;
    mutable std::optional<long> mCachedNumber;
    long mOriginalFontNumber;
    long mMarker;
};

}  // namespace QuillonCore
