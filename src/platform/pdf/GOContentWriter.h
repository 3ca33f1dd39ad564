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

    // Parts of the graphics state that objects set for themselves. Content
    // is written without q/Q around each object, so an object writes only
    // what differs from what the objects before it left.
    enum class State { FillColor, StrokeColor, LineWidth, Font, RenderMode, Count };
    // Writes the operation (operands and operator, without the line end)
    // unless it is what this part of the state already holds.
    void SetState(State part, const std::string& operation);
    // Forgets the state (after Q, or when the stream starts again).
    void ForgetState();

    const std::string& Bytes() const { return mBytes; }
    std::string Take() { return std::move(mBytes); }

  private:
    void Separate();
    std::string mBytes;
    std::string mState[static_cast<int>(State::Count)];
};
