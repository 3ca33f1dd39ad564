#pragma once
// UTF-16 as bytes, big-endian (the byte order of PDF text strings). Text in
// this encoding usually arrives as 16-bit units: GString takes those directly.

#include "platform/pdf/GEncoding.h"

class GUnicodeEncoding : public GEncoding {
  public:
    static const GUnicodeEncoding& GetInstance();

    std::u16string ToUnicode(std::string_view bytes) const override;
    std::string FromUnicode(std::u16string_view text) const override;
};
