#pragma once
// PostScript string literal escapes.

namespace QuillonCore {

// Undoes the escapes of a PostScript string literal in place: "\(", "\)" and
// "\\" give the character, a backslash and one to three octal digits the
// byte of that value (low eight bits). A backslash before any other byte,
// or at the very end, stays as it is. Returns 0.
int doConvertSpecialSequences(char* text);

}  // namespace QuillonCore
