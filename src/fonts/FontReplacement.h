#pragma once
// What text shows in place of a font this machine lacks: the font number to
// use now, the font number the job stored, and the marker under which the
// replacement is known to the text and the user.

namespace QuillonCore {

class FontReplacement {
  public:
    FontReplacement() = default;
    FontReplacement(const FontReplacement&) = delete;
    FontReplacement& operator=(const FontReplacement&) = delete;
    virtual ~FontReplacement() = default;

    virtual long GetReplacementFontNumber() const = 0;
    virtual long GetOriginalFontNumber() const = 0;
    virtual long GetReplacementFontMarker() const = 0;
};

}  // namespace QuillonCore
