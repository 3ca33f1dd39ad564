/*
 * Rewrites a PostScript string literal in place in one pass; the write pointer never gets ahead of
 * the read pointer, because each escape of two to four bytes yields a single byte.
 */
#include "interop/PSStringEscapes.h"

namespace QuillonCore {

namespace {

bool isOctal(char c) {
    return c >= '0' && c <= '7';
}

}  // namespace

int doConvertSpecialSequences(char* text) {
    if (!text) return 0;
    char* out = text;
    const char* in = text;
    while (*in) {
        if (in[0] != '\\' || in[1] == 0) {
            *out++ = *in++;
        } else if (in[1] == '(' || in[1] == ')' || in[1] == '\\') {
            *out++ = in[1];
            in += 2;
        } else if (isOctal(in[1])) {
            unsigned value = 0;
            ++in;
            // Only up to three digits are taken: "\101" gives byte 65, and "\1012" gives byte 65
            // followed by "2".
            for (int digits = 0; digits < 3 && isOctal(*in); ++digits)
                value = value * 8 + unsigned(*in++ - '0');
            *out++ = char(value & 0xFF);
        } else {
            *out++ = *in++;  // the backslash; the byte after it is copied next
        }
    }
    *out = 0;
    return 0;
}

}  // namespace QuillonCore
