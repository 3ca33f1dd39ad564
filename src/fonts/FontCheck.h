#pragma once
// Checking the fonts a job's text names against the fonts of this machine.
//
// For each font a text object names, the host calls FontCheck with the font
// number and name stored in the job and gets the font number to use now. A
// missing font is recorded in the job's FontReplacementList and shown in the
// second default font under a marker the text keeps; or, when the host
// allows it, reported as -1 so that the text is drawn from saved outlines.
//
// Plain process-wide state, used from the host's user-interface thread only.

#include <boost/optional.hpp>
#include <memory>

namespace QuillonCore {

class FontCaching;
class FontReplacementList;

// Forgets which registered fonts stand in for which job fonts. Called before
// the fonts of a job are checked, after the registry is loaded.
void FontReplacementInitialize();
// Lets FontCheck report missing fonts as -1 where the caller may use
// contours.
void SetUseContoursFlag(bool useContours);

// useFont: the font to use now (-1: draw from contours, or no font at all
// for a page font whose base font is unusable). marker: set when the font is
// missing and recorded in list; never set without a list.
void FontCheck(FontCaching& cache, int font, const char* name, bool mayUseContours,
               std::shared_ptr<FontReplacementList> list, int& useFont,
               boost::optional<int>& marker);

// The job font number the registered font stands in for, or -1.
int ReplacedFontNumber(int registeredFont);

}  // namespace QuillonCore
