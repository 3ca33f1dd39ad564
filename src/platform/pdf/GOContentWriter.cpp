/*
 * Builds content-stream bytes token by token: numbers, names and strings get a separating space
 * unless a line has just ended, and each operator ends its line. SetState keeps the last operation
 * written for each part of the graphics state and skips one that repeats it, until ForgetState
 * clears that memory.
 */
#include "platform/pdf/GOContentWriter.h"

#include <charconv>
#include <cmath>

namespace {
// Readers reject larger reals (the PDF reference's implementation limit).
constexpr double kLargestReal = 3.0e38;
}  // namespace

std::string GOContentWriter::FormatNumber(double value) {
    // NaN and infinities are written as 0, and values beyond the limit are clamped to it.
    if (!std::isfinite(value)) value = 0;
    if (value > kLargestReal) value = kLargestReal;
    if (value < -kLargestReal) value = -kLargestReal;
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    // Four decimals, then trailing zeros and a bare point are cut: 2.5 gives "2.5000" then "2.5",
    // and 3 gives "3".
    std::string text(buffer, ec == std::errc() ? end : buffer);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A small negative such as -0.00001 rounds to "-0.0000", trims to "-0" and is written as 0; a
    // failed conversion leaves the text empty and also gives 0.
    if (text == "-0" || text.empty()) text = "0";
    return text;
}

void GOContentWriter::Separate() {
    // No space at the very start or right after a newline, so each line begins with its first
    // token.
    if (!mBytes.empty() && mBytes.back() != '\n') mBytes += ' ';
}

GOContentWriter& GOContentWriter::Number(double value) {
    Separate();
    mBytes += FormatNumber(value);
    return *this;
}

GOContentWriter& GOContentWriter::Numbers(std::initializer_list<double> values) {
    for (double v : values) Number(v);
    return *this;
}

GOContentWriter& GOContentWriter::Matrix(const GOMatrix& m) {
    return Numbers({m.a, m.b, m.c, m.d, m.e, m.f});
}

GOContentWriter& GOContentWriter::Name(std::string_view name) {
    Separate();
    mBytes += '/';
    for (unsigned char ch : name) {
        // Delimiters, '#' and bytes outside the printable range are written as #xx.
        if (ch < 0x21 || ch > 0x7E ||
            std::string_view("()<>[]{}/%#").find(static_cast<char>(ch)) != std::string_view::npos) {
            static const char kHex[] = "0123456789ABCDEF";
            // A space, for example, is written as #20 and '#' itself as #23.
            mBytes += '#';
            mBytes += kHex[ch >> 4];
            mBytes += kHex[ch & 15];
        } else {
            mBytes += static_cast<char>(ch);
        }
    }
    return *this;
}

GOContentWriter& GOContentWriter::String(std::string_view bytes) {
    Separate();
    mBytes += '(';
    for (char ch : bytes) {
        switch (ch) {
            case '(':
                mBytes += "\\(";
                break;
            case ')':
                mBytes += "\\)";
                break;
            case '\\':
                mBytes += "\\\\";
                break;
            case '\r':
                mBytes += "\\r";
                break;  // a raw CR would be read back as LF
            default:
                mBytes += ch;
        }
    }
    mBytes += ')';
    return *this;
}

void GOContentWriter::SetState(State part, const std::string& operation) {
    std::string& held = mState[static_cast<int>(part)];
    // An operation equal to the one last written for that part is not written again.
    if (held == operation) return;
    held = operation;
    Separate();
    mBytes += operation;
    mBytes += '\n';
}

void GOContentWriter::ForgetState() {
    // After this every SetState writes its operation, even one equal to what was last written.
    for (std::string& held : mState) held.clear();
}

GOContentWriter& GOContentWriter::Op(std::string_view op) {
    Separate();
    mBytes += op;
    mBytes += '\n';
    return *this;
}
