#pragma once
// Whether an image decodes whole: the check behind `info`'s "damaged" and
// the refusal of damaged inputs by the commands that read images.

#include <cstddef>
#include <string>

#include "raster/input/pixreatyp.h"

namespace Quillon {

// Pulls the remaining rows of a prepared reader (rowBytes each) to the end;
// false when one cannot be read. The reader's damage count then covers the
// whole image.
bool ReadEveryRow(QuillonCore::pixreatyp& reader, int rows, std::size_t rowBytes);

// What a command says when its input is damaged and --accept-damaged was not
// given (the reader has already said what the damage is).
std::string DamagedInputMessage(const std::string& path);

// The option that keeps the output of a damaged input.
inline constexpr const char* kAcceptDamaged = "--accept-damaged";

}  // namespace Quillon
