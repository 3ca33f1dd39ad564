#pragma once
// Bytes from a file, made safe to print on a terminal: a hostile file must
// not reach the terminal with escape sequences of its own.

#include <string>
#include <string_view>

namespace Quillon {

// The bytes with every control character (C0, DEL, and C1 as UTF-8) and
// every byte that is not part of well-formed UTF-8 written as \xNN; other
// characters, backslashes included, stay as they are.
std::string escapeForTerminal(std::string_view bytes);

}  // namespace Quillon
