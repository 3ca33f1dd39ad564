#pragma once
// A small drawing surface for reports, in PDF user space (points, origin at
// the bottom left of an A4 page, y up). The base does nothing: every
// operation returns false, Initialize true, GetCapabilities 0.

#include <string>

#include "platform/velsys/FileSpec.h"
#include "platform/velsys/ustring.h"
#include "raster/input/PixelBuffer.h"

namespace QuillonCore {

class OutputDocument {
  public:
    enum tagALIGNMENT : int { ALIGN_LEFT = 0, ALIGN_CENTERED = 1, ALIGN_RIGHT = 2 };
    enum tagUNDERLINE : int {
        UNDERLINE_NONE = 0,
        UNDERLINE_FONT = 1,
        UNDERLINE_SINGLE = 2,
        UNDERLINE_DOUBLE = 3
    };
    // A bit set; this library tests only the two bits named.
    enum tagCAPABILITIES : int {
        CAPABILITY_NONE = 0,
        CAPABILITY_LINES = 0x04,
        CAPABILITY_COLOR = 0x80
    };

    virtual ~OutputDocument() = default;
    virtual bool Initialize() { return true; }
    virtual bool Save(const VelSys::FileSpec&) { return false; }
    virtual bool NewPage() { return false; }
    virtual bool OutputText(double, double, const ustring&) { return false; }
    // text is UTF-8 when isUTF8, else in the platform's narrow character set.
    virtual bool OutputText(double, double, const std::string&, bool) { return false; }
    virtual bool Write(const std::string&) { return false; }
    virtual bool MoveTo(double, double) { return false; }
    virtual bool LineTo(double, double) { return false; }
    virtual bool BezierTo(double, double, double, double, double, double) { return false; }
    virtual bool DrawCircle(double, double, double) { return false; }
    virtual bool DrawRectangle(double, double, double, double) { return false; }
    virtual bool DrawImage(double, double, double, double, const PixelBuffer&) { return false; }
    // Colour components are fractions from 0 to 1.
    virtual bool SetLineColorRGB(double, double, double) { return false; }
    virtual bool SetLineColorCMYK(double, double, double, double) { return false; }
    virtual bool SetFillColorRGB(double, double, double) { return false; }
    virtual bool SetFillColorCMYK(double, double, double, double) { return false; }
    virtual bool SetTextSize(double) { return false; }
    virtual bool SetTextAlignment(tagALIGNMENT) { return false; }
    virtual bool SetTextUnderline(tagUNDERLINE) { return false; }
    virtual tagCAPABILITIES GetCapabilities() { return CAPABILITY_NONE; }
    virtual bool GetTextExtent(const std::string&, double*, double*, bool) { return false; }
};

}  // namespace QuillonCore
