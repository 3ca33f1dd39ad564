#include "fonts/BaseFontReplacement.h"

namespace QuillonCore {

BaseFontReplacement::BaseFontReplacement(const ustring& missingFontName, long replacementFontNumber,
                                         long originalFontNumber, long marker)
    : mMissingFontName(missingFontName),
      mReplacementFontNumber(replacementFontNumber),
      mOriginalFontNumber(originalFontNumber),
      mMarker(marker) {}

void BaseFontReplacement::SetReplacementFontNumber(long number) {
    if (number == mReplacementFontNumber) return;
    mReplacementFontNumber = number;
    DispatchEvent(kSettingsChanged);
}

}  // namespace QuillonCore
