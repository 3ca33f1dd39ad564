#pragma once
// Recompresses the JPEG 2000 images of PDF pages as JPEG, for PostScript
// converters that cannot decode JPEG 2000: the images the pages of a range
// paint (in form XObjects too) are decoded and written back as DCTDecode
// streams, and the copy is saved to another file.

#include "platform/velsys/FileSpec.h"

namespace QuillonCore {

// Pages from 1 (firstPage −1: every page); pages outside the document are
// skipped, a count below 1 means one page. Returns how many images were
// recompressed; the output is written in every case. Throws GException or
// std::exception when the input cannot be read, an image cannot be decoded
// or the output cannot be written (no output file is left then).
int RecompressJpeg2000Images(const VelSys::FileSpec& input, const VelSys::FileSpec& output,
                             int firstPage, int pageCount);

}  // namespace QuillonCore
