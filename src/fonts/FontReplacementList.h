#pragma once
// The missing fonts of one job and their replacements, with the markers the
// text keeps for them, and the outline objects ("contours") kept for text
// objects that are drawn from saved outlines.
//
// Copies share the replacement objects and the contour objects: a contour
// object is deleted once, by the last list holding it, unless a list hands
// it over to a caller first (ReleaseContoursObject), in which case no list
// holds it any longer.
//
// The FontCaching given to the constructor must outlive the list and its
// copies (page replacements look their page fonts up in it).

#include <boost/optional.hpp>
#include <map>
#include <memory>
#include <vector>

#include "platform/velsys/ustring.h"

namespace VelDB {
class Object;
class Text;
}  // namespace VelDB

namespace QuillonCore {

class BaseFontReplacement;
class FontCaching;
class FontReplacement;

class FontReplacementList {
  public:
    using Replacements = std::vector<std::shared_ptr<BaseFontReplacement>>;

    FontReplacementList(FontCaching& cache, long defaultReplacementFont);
    FontReplacementList(const FontReplacementList&) = default;
    FontReplacementList& operator=(const FontReplacementList&) = default;
    virtual ~FontReplacementList();

    // The marker of the font of that name, recorded (with the default
    // replacement font) when it is new.
    long AddMissingFont(const ustring& name, long originalNumber);
    // Records a Unicode page of the missing font with marker baseMarker;
    // empty when baseMarker names no missing base font.
    boost::optional<long> AddMissingUnicodePage(long baseMarker, long unicodeValue,
                                                long originalNumber);
    boost::optional<long> GetReplacementFontMarker(long originalNumber) const;
    // The current replacement font of the replacement with that marker (base
    // or page).
    boost::optional<long> GetReplacementFontNumber(long marker) const;
    // The replacement recorded under a marker, or null.
    std::shared_ptr<FontReplacement> GetReplacement(long marker) const;

    // Keeps the object for the text and owns it. An object kept earlier for
    // the same text is let go, not deleted: the caller may still hold it.
    void RetainContoursObject(VelDB::Text* text, VelDB::Object* contours);
    // Hands the object kept for the text over to the caller.
    boost::optional<VelDB::Object*> ReleaseContoursObject(VelDB::Text* text);

    Replacements::const_iterator begin() const { return mReplacements.begin(); }
    Replacements::const_iterator end() const { return mReplacements.end(); }
    bool IsEmpty() const { return mReplacements.empty(); }

    // Kept for the host; FontCheck follows SetUseContoursFlag instead.
    bool GetUseContoursWhenAvailable() const { return mUseContoursWhenAvailable; }
    void SetUseContoursWhenAvailable(bool use) { mUseContoursWhenAvailable = use; }

  private:
    // Owns one contour object until the last sharing list lets it go or a
    // caller takes it.
    class ContoursHolder;

    FontCaching* mCache;
    Replacements mReplacements;
    bool mUseContoursWhenAvailable = false;
    long mDefaultReplacementFont;
    std::map<long, std::shared_ptr<FontReplacement>> mByOriginalNumber;
    std::map<long, std::shared_ptr<FontReplacement>> mByMarker;
    std::map<ustring, std::shared_ptr<BaseFontReplacement>> mByName;
    long mLastMarker = 0;
    std::map<VelDB::Text*, std::shared_ptr<ContoursHolder>> mContours;
};

}  // namespace QuillonCore
