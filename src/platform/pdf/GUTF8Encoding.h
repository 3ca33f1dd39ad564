#pragma once
// UTF-8, strictly: overlong forms, surrogates, values above U+10FFFF and
// truncated sequences are refused (GException) rather than guessed at.

#include "platform/pdf/GEncoding.h"

class GUTF8Encoding : public GEncoding {
  public:
    static const GUTF8Encoding& GetInstance();

    std::u16string ToUnicode(std::string_view bytes) const override;
    std::string FromUnicode(std::u16string_view text) const override;
};
