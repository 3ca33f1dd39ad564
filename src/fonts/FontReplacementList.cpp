#include "fonts/FontReplacementList.h"

#include <utility>
#include "fonts/BaseFontReplacement.h"
#include "fonts/UnicodeFontReplacement.h"

#include "platform/veldb/Object.h"

namespace QuillonCore {

class FontReplacementList::ContoursHolder {
  public:
    explicit ContoursHolder(VelDB::Object* object) : mObject(object) {}
    ContoursHolder(const ContoursHolder&) = delete;
    ContoursHolder& operator=(const ContoursHolder&) = delete;
    ~ContoursHolder() { VelDB::objrem(mObject); }

    bool IsEmpty() const { return mObject == nullptr; }
    // The object leaves every list sharing this holder.
    VelDB::Object* Take() { return std::exchange(mObject, nullptr); }

  private:
    VelDB::Object* mObject;
};

FontReplacementList::FontReplacementList(FontCaching& cache, long defaultReplacementFont)
    : mCache(&cache), mDefaultReplacementFont(defaultReplacementFont) {}

FontReplacementList::~FontReplacementList() = default;

long FontReplacementList::AddMissingFont(const ustring& name, long originalNumber) {
    const auto known = mByName.find(name);
    if (known != mByName.end()) return known->second->GetReplacementFontMarker();
    const long marker = ++mLastMarker;
    auto replacement = std::make_shared<BaseFontReplacement>(name, mDefaultReplacementFont,
                                                             originalNumber, marker);
    mReplacements.push_back(replacement);
    mByOriginalNumber[originalNumber] = replacement;
    mByMarker[marker] = replacement;
    mByName[name] = replacement;
    return marker;
}

boost::optional<long> FontReplacementList::AddMissingUnicodePage(long baseMarker, long unicodeValue,
                                                                 long originalNumber) {
    auto base = std::dynamic_pointer_cast<BaseFontReplacement>(GetReplacement(baseMarker));
    if (!base) return boost::none;
    const long marker = ++mLastMarker;
    auto page = std::make_shared<UnicodeFontReplacement>(mCache, std::move(base), unicodeValue,
                                                         originalNumber, marker);
    mByOriginalNumber[originalNumber] = page;
    mByMarker[marker] = page;
    return marker;
}

boost::optional<long> FontReplacementList::GetReplacementFontMarker(long originalNumber) const {
    const auto it = mByOriginalNumber.find(originalNumber);
    if (it == mByOriginalNumber.end()) return boost::none;
    return it->second->GetReplacementFontMarker();
}

boost::optional<long> FontReplacementList::GetReplacementFontNumber(long marker) const {
    const auto replacement = GetReplacement(marker);
    if (!replacement) return boost::none;
    return replacement->GetReplacementFontNumber();
}

std::shared_ptr<FontReplacement> FontReplacementList::GetReplacement(long marker) const {
    const auto it = mByMarker.find(marker);
    return it == mByMarker.end() ? nullptr : it->second;
}

void FontReplacementList::RetainContoursObject(VelDB::Text* text, VelDB::Object* contours) {
    auto& entry = mContours[text];
    if (entry) entry->Take();
    entry = std::make_shared<ContoursHolder>(contours);
}

boost::optional<VelDB::Object*> FontReplacementList::ReleaseContoursObject(VelDB::Text* text) {
    const auto it = mContours.find(text);
    if (it == mContours.end()) return boost::none;
    const auto holder = it->second;
    mContours.erase(it);
    // A sharing list may have handed the object over already.
    if (holder->IsEmpty()) return boost::none;
    return holder->Take();
}

}  // namespace QuillonCore
