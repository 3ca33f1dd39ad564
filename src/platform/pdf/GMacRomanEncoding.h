#pragma once
// PDF's MacRomanEncoding (Mac OS Roman with the currency sign at 0xDB).
// Characters it lacks become '?' rather than failing: report text should
// still be drawn when one character cannot be.

#include "platform/pdf/GEncoding.h"

class GMacRomanEncoding : public GEncoding {
  public:
    static const GMacRomanEncoding& GetInstance();
    std::u16string ToUnicode(std::string_view bytes) const override;
    std::string FromUnicode(std::u16string_view text) const override;
};
