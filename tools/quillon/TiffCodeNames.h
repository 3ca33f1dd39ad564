#pragma once
// The names of the numeric codes `quillon info` prints: a TIFF's
// PhotometricInterpretation (the readers' interpretation, JPEG readers
// included) and Compression.

#include <string>

namespace Quillon {

// "RGB", "CMYK", ...; "unknown" for a code without a name.
std::string InterpretationName(int code);
// "LZW", "CCITT Group 4", ...; "unknown" for a code without a name.
std::string CompressionName(unsigned int code);

}  // namespace Quillon
