#pragma once
// A character encoding of the PDF component: converts between its bytes and
// UTF-16. Conversions that cannot be done throw GException.

#include <string>
#include <string_view>

class GEncoding {
  public:
    virtual ~GEncoding() = default;
    virtual std::u16string ToUnicode(std::string_view bytes) const = 0;
    virtual std::string FromUnicode(std::u16string_view text) const = 0;
};
