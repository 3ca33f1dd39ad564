#pragma once
// Text of the PDF component, held as UTF-16 and made from the bytes of an
// encoding or from UTF-16 units directly.

#include <string>
#include <string_view>

#include "platform/pdf/GEncoding.h"

class GString {
  public:
    GString() = default;
    // Throws GException when the bytes are not valid in the encoding.
    GString(std::string_view bytes, const GEncoding& encoding) : mText(encoding.ToUnicode(bytes)) {}
    explicit GString(std::u16string_view text) : mText(text) {}

    bool IsEmpty() const { return mText.empty(); }
    const std::u16string& GetUnicode() const { return mText; }
    std::string GetBytes(const GEncoding& encoding) const { return encoding.FromUnicode(mText); }
    std::string ToUTF8() const;

    GString& operator+=(const GString& more) {
        mText += more.mText;
        return *this;
    }
    friend GString operator+(GString left, const GString& right) { return left += right; }
    friend bool operator==(const GString&, const GString&) = default;

  private:
    std::u16string mText;
};
