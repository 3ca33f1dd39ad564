#pragma once
// Makes the fonts and colour spaces that page objects use.

#include <memory>
#include <string>

#include "platform/pdf/GEncoding.h"
#include "platform/pdf/GOColorValue.h"
#include "platform/pdf/GOFontResource.h"

class GOObjectFactory {
  public:
    // One of the 14 standard fonts by its PostScript name, not embedded. The
    // encoding must be GMacRomanEncoding (Symbol and ZapfDingbats keep their
    // own codes whatever is asked). Throws GException for any other name.
    static std::shared_ptr<GOFontResource> CreateBase14Font(const std::string& name,
                                                            const GEncoding& encoding);
    // Embedding fonts of the system is not offered: throws GException, and
    // callers fall back to a standard font.
    static std::shared_ptr<GOFontResource> CreateSystemFont(const std::string& name);

    static GOColorSpace GetDeviceRGBSpace() { return GOColorSpace::DeviceRGB; }
    static GOColorSpace GetDeviceCMYKSpace() { return GOColorSpace::DeviceCMYK; }
};
