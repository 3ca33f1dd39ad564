// Bytes taken as a JPEG 2000 image of a PDF page (JP2 or codestream): the
// repair's decoder either refuses them or gives samples that match the size
// it reports. Images are capped far below the library's limit, so that one
// input's memory and time stay within the fuzzer's bounds.

#include <stdexcept>

#include "FuzzSupport.h"
#include "interop/Jpeg2000Image.h"

namespace {

constexpr long long kMaxSamples = 1LL << 22;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuillonCore::Jpeg2000Image image;
    try {
        image = QuillonCore::DecodeJpeg2000(std::string(reinterpret_cast<const char*>(data), size),
                                            kMaxSamples);
    } catch (const std::runtime_error&) {
        return 0;
    }
    const int n = image.components;
    QuillonFuzz::check(n == 1 || n == 3 || n == 4, "1, 3 or 4 components");
    QuillonFuzz::check(image.width > 0 && image.height > 0, "a positive size");
    QuillonFuzz::check(
        image.samples.size() == static_cast<std::size_t>(image.width) * image.height * n,
        "samples for every pixel");
    QuillonFuzz::check(
        image.extra.empty() ||
            image.extra.size() == static_cast<std::size_t>(image.width) * image.height,
        "an extra channel of one byte a pixel");
    return 0;
}
