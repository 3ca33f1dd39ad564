#include "ImageFacts.h"

#include <algorithm>
#include <boost/shared_array.hpp>
#include <cmath>

#include "ImageOpener.h"
#include "platform/velsys/DisplayPath.h"
#include "raster/input/PhotoshopResources.h"
#include "raster/input/tifreatyp.h"

namespace Quillon {

namespace {

constexpr int kThumbnailPixels = 160;

std::string ColourModel(int interpretation, int samples) {
    switch (interpretation) {
        case 0:
        case 1:
            return samples > 1 ? "Grayscale + extra" : "Grayscale";
        case 2:
            return "RGB";
        case 3:
            return "Indexed";
        case 4:
            return "Mask";
        case 5:
            return "CMYK";
        case 6:
            return "YCbCr";
        case 8:
        case 9:
            return "Lab";
        default:
            return "interpretation " + std::to_string(interpretation);
    }
}

std::string CompressionName(const std::string& type, unsigned int code) {
    if (type == "JPEG") return "JPEG";
    switch (code) {
        case 1:
            return "none";
        case 2:
            return "CCITT modified Huffman";
        case 3:
            return "CCITT Group 3";
        case 4:
            return "CCITT Group 4";
        case 5:
            return "LZW";
        case 6:
        case 7:
            return "JPEG";
        case 8:
        case 32946:
            return "Deflate";
        case 32773:
            return "PackBits";
        default:
            return "code " + std::to_string(code);
    }
}

// Every step-th preview row and column, at most kThumbnailPixels a side.
QuillonCore::PixelBuffer Thumbnail(QuillonCore::pixreatyp& reader, int rows, int columns) {
    if (rows <= 0 || columns <= 0) return {};
    const int step =
        std::max(1, (std::max(rows, columns) + kThumbnailPixels - 1) / kThumbnailPixels);
    const unsigned long width = (columns + step - 1) / step, height = (rows + step - 1) / step;
    boost::shared_array<unsigned char> pixels(new unsigned char[width * height * 4]());
    std::vector<unsigned char> row(4 * std::size_t(columns));
    // xRGB rows put their zero byte first or last depending on the source.
    const bool bytesFirst = reader.pixinterpretation() == 3 || reader.pixisbw();
    for (int y = 0; y < rows; ++y) {
        if (reader.pixrealin(row.data(), int(row.size())) != 1) return {};
        if (y % step) continue;
        unsigned char* out = &pixels[std::size_t(y / step) * width * 4];
        for (int x = 0; x < columns; x += step, out += 4) {
            const unsigned char* p = &row[4 * std::size_t(x)];
            out[0] = 255;
            out[1] = bytesFirst ? p[2] : p[1];
            out[2] = p[bytesFirst ? 1 : 2];
            out[3] = bytesFirst ? p[0] : p[3];
        }
    }
    return QuillonCore::PixelBuffer(pixels, width, height);
}

// The CMYK percentages of an extra channel's display colour (Photoshop
// colour spaces: 0 RGB, 2 CMYK stored as 65535 - ink, 8 gray as 10000ths
// of black); false for other spaces or without display information.
bool DisplayCMYK(const QuillonCore::DisplayInfo* info, int cmyk[4]) {
    if (!info || info->kind == 5) return false;
    auto percent = [](double fraction) {
        return int(std::lround(std::clamp(fraction, 0.0, 1.0) * 100));
    };
    switch (info->colourSpace) {
        case 0: {
            const double r = info->colour[0] / 65535.0, g = info->colour[1] / 65535.0,
                         b = info->colour[2] / 65535.0;
            const double k = 1 - std::max({r, g, b});
            const double scale = k < 1 ? 1 / (1 - k) : 0;
            cmyk[0] = percent((1 - r - k) * scale);
            cmyk[1] = percent((1 - g - k) * scale);
            cmyk[2] = percent((1 - b - k) * scale);
            cmyk[3] = percent(k);
            return true;
        }
        case 2:
            for (int i = 0; i < 4; ++i) cmyk[i] = percent(1 - info->colour[i] / 65535.0);
            return true;
        case 8:
            cmyk[0] = cmyk[1] = cmyk[2] = 0;
            cmyk[3] = percent(info->colour[0] / 10000.0);
            return true;
        default:
            return false;
    }
}

void CollectChannels(QuillonCore::pixreatyp& reader, ImageFacts& facts) {
    const QuillonCore::ColorspaceInfo* space = reader.getColorspaceInfo();
    for (int i = 0; space && i < space->separationCount(); ++i) {
        const QuillonCore::SeparationInfo* s = space->getSeparationInfoAt(i);
        ImageFacts::Channel channel{s->name(), true, {}};
        const unsigned char bytes[4] = {s->mC, s->mM, s->mY, s->mK};
        for (int k = 0; k < 4; ++k) channel.cmyk[k] = int(std::lround(bytes[k] * 100.0 / 255));
        // Process inks of a CMYK image come without an equivalent: they are their own ink.
        const bool none = !(bytes[0] | bytes[1] | bytes[2] | bytes[3]);
        if (none && reader.pixinterpretation() == 5 && i < 4) channel.cmyk[i] = 100;
        facts.channels.push_back(channel);
    }
    if (space && space->separationCount() >= reader.pixsamplesperpixel()) return;
    std::string name;
    const int standard = reader.getChannelName(0, name);
    for (int i = standard; i < reader.pixsamplesperpixel(); ++i) {
        reader.getChannelName(i, name);
        const bool known =
            std::any_of(facts.channels.begin(), facts.channels.end(),
                        [&](const ImageFacts::Channel& c) { return c.name == name; });
        if (known) continue;
        ImageFacts::Channel channel{
            name.empty() ? "channel " + std::to_string(i + 1) : name, false, {}};
        channel.hasCMYK = DisplayCMYK(reader.pixchannelDisplayInfo(i), channel.cmyk);
        facts.channels.push_back(channel);
    }
}

}  // namespace

bool CollectImageFacts(const std::string& path, ImageFacts& facts, std::string& error) {
    OpenedImage image;
    if (!ImageOpener::open(path, image, error)) return false;
    facts.path = path;
    facts.type = image.type;
    if (!image.reader) return true;
    QuillonCore::pixreatyp& reader = *image.reader;
    int numerator = 0, denominator = 0, rows = 0, columns = 0;
    const int result = reader.pixreaini(&numerator, &denominator, &rows, &columns, -1, 0);
    facts.readable = result != 1;
    facts.width = columns;
    facts.height = rows;
    facts.ppi = denominator ? double(numerator) / denominator : 0;
    facts.resolutionMissing = result == 2;
    facts.colourModel = ColourModel(reader.pixinterpretation(), reader.pixsamplesperpixel());
    facts.bitsPerSample = reader.pixbitspersample();
    facts.samplesPerPixel = reader.pixsamplesperpixel();
    facts.compression = CompressionName(image.type, reader.pixcompression());
    facts.iccProfileLength = reader.pixiccprofile().size();
    if (auto* tiff = dynamic_cast<QuillonCore::tifreatyp*>(&reader)) {
        QuillonCore::PhotoshopResources(tiff->directory().photoshopResources)
            .findClippingPathName(facts.clippingPathName);
    }
    CollectChannels(reader, facts);
    if (facts.readable) facts.thumbnail = Thumbnail(reader, rows, columns);
    reader.pixreaend();
    facts.damaged = reader.pixdamaged();
    return true;
}

nlohmann::json ImageFacts::ToJson() const {
    nlohmann::json channelList = nlohmann::json::array();
    for (const Channel& c : channels) {
        nlohmann::json entry = {{"name", c.name}};
        entry["cmyk"] = c.hasCMYK ? nlohmann::json{c.cmyk[0], c.cmyk[1], c.cmyk[2], c.cmyk[3]}
                                  : nlohmann::json(nullptr);
        channelList.push_back(entry);
    }
    return {{"file", VelSys::DisplayPath(path)},
            {"type", type},
            {"readable", readable},
            {"damaged", damaged},
            {"width", width},
            {"height", height},
            {"ppi", ppi},
            {"resolution_missing", resolutionMissing},
            {"width_mm", ppi > 0 ? width / ppi * 25.4 : 0.0},
            {"height_mm", ppi > 0 ? height / ppi * 25.4 : 0.0},
            {"colour_model", colourModel},
            {"bits_per_sample", bitsPerSample},
            {"samples_per_pixel", samplesPerPixel},
            {"compression", compression},
            {"icc_profile_length", iccProfileLength},
            {"clipping_path",
             clippingPathName.empty() ? nlohmann::json(nullptr) : nlohmann::json(clippingPathName)},
            {"channels", channelList}};
}

}  // namespace Quillon
