#pragma once
// File names are bytes on the systems we run on: a name need not be UTF-8.
// Messages show a name through DisplayPath, so that every name reads back
// unambiguously and none can put control sequences on a terminal.

#include <string>
#include <string_view>

namespace VelSys {

// The name as UTF-8 text: valid UTF-8 stays as it is; a byte that is not part
// of a valid sequence, and every byte of a control character (C0, DEL, C1),
// becomes \xNN (two upper case hex digits); a backslash becomes \\.
std::string DisplayPath(std::string_view bytes);

// Bytes from a file made safe to print on a terminal, as DisplayPath but
// with backslashes left as they are: a hostile file must not reach the
// terminal with control sequences of its own.
std::string PrintableText(std::string_view bytes);

}  // namespace VelSys
