#pragma once
// Builds the bytes of a PDF content stream: operands in a fixed, locale-free
// number format, then the operator.

#include <string>
#include <string_view>

#include "platform/pdf/GOMatrix.h"

class GOContentWriter {
  public:
    // At most four decimals, no exponent, trailing zeros dropped; values
    // beyond what PDF readers accept are clamped, non-finite ones become 0.
    static std::string FormatNumber(double value);

    GOContentWriter& Number(double value);
    GOContentWriter& Numbers(std::initializer_list<double> values);
    GOContentWriter& Matrix(const GOMatrix& m);
    GOContentWriter& Name(std::string_view name);     // without the slash
    GOContentWriter& String(std::string_view bytes);  // a literal string, escaped
    GOContentWriter& Op(std::string_view op);         // ends the line

    const std::string& Bytes() const { return mBytes; }
    std::string Take() { return std::move(mBytes); }

  private:
    void Separate();
    std::string mBytes;
};
