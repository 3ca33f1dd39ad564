#pragma once
// What a preflight report says about a placed image, read through the
// library's readers, with a small thumbnail from the preview rows.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "raster/input/PixelBuffer.h"

namespace Quillon {

struct ImageFacts {
    struct Channel {
        std::string name;
        bool hasCMYK = false;
        int cmyk[4] = {0, 0, 0, 0};  // percent
    };
    std::string path;
    std::string type;
    bool readable = false;
    // The decoder met corrupt or missing data while making the thumbnail
    // (the image is read to its end for it).
    bool damaged = false;
    int width = 0;
    int height = 0;
    double ppi = 0;
    bool resolutionMissing = false;
    std::string colourModel;
    int bitsPerSample = 0;
    int samplesPerPixel = 0;
    std::string compression;
    std::size_t iccProfileLength = 0;
    std::string clippingPathName;   // empty without one
    std::vector<Channel> channels;  // separations and extra channels
    QuillonCore::PixelBuffer thumbnail;

    nlohmann::json ToJson() const;
};

// False (with the reason in error) when the file cannot be opened; a file the
// readers cannot read gives facts with readable false.
bool CollectImageFacts(const std::string& path, ImageFacts& facts, std::string& error);

}  // namespace Quillon
