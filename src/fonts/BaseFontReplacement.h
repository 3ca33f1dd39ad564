#pragma once
// One missing font of a job and the font shown in its place. Listeners learn
// of a change of the replacement font through kSettingsChanged.

#include "editing/EventDispatcher.h"
#include "fonts/FontReplacement.h"
#include "platform/velsys/ustring.h"

namespace QuillonCore {

class BaseFontReplacement : public FontReplacement, public EventDispatcher {
  public:
    // Dispatched, without parameter, when the replacement font changes.
    static constexpr EventID kSettingsChanged = FourCharCode("SeCh");

    BaseFontReplacement(const ustring& missingFontName, long replacementFontNumber,
                        long originalFontNumber, long marker);

    long GetReplacementFontNumber() const override { return mReplacementFontNumber; }
    long GetOriginalFontNumber() const override { return mOriginalFontNumber; }
    long GetReplacementFontMarker() const override { return mMarker; }
    const ustring& GetMissingFontName() const { return mMissingFontName; }

    // Stores a different number and tells the listeners; the same number
    // changes nothing.
    void SetReplacementFontNumber(long number);

  private:
    ustring mMissingFontName;
    long mReplacementFontNumber;
    long mOriginalFontNumber;
    long mMarker;
};

}  // namespace QuillonCore
