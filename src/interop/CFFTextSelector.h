#pragma once
// Which fonts make text a PostScript converter may not handle: embedded CFF
// programs (FontFile3) of simple Type1, MMType1 and TrueType fonts, and
// composite fonts whose descendant is CIDFontType0 with FontFile3 or
// CIDFontType2 with FontFile2. Type 3 and every other font are left alone.

#include <qpdf/QPDFObjectHandle.hh>

namespace QuillonCore {

class CFFTextSelector {
  public:
    // Never throws: a damaged dictionary is not affected.
    static bool IsAffected(QPDFObjectHandle font);
};

}  // namespace QuillonCore
