/*
 * Builds image XObjects from raw 8-bit samples or a JPEG file, checking sizes when they are made
 * so MakeStream can rely on the stored fields. For JPEG only the frame header is read, for size
 * and component count, along with a note of any Adobe APP14 segment; the bytes stay whole. Emit
 * draws the image through the object's matrix, under a page-level name from GOResources.
 */
#include "platform/pdf/GOImage.h"

#include <limits>

#include "platform/pdf/GException.h"
#include "platform/pdf/GOResources.h"

namespace {

struct JPEGFrame {
    unsigned long width = 0;
    unsigned long height = 0;
    int components = 0;
    bool adobe = false;
};

// Big-endian 16-bit value; at + 1 must lie inside data.
unsigned Read16(const std::string& data, std::size_t at) {
    return (static_cast<unsigned char>(data[at]) << 8) | static_cast<unsigned char>(data[at + 1]);
}

// C4, C8 and CC share the range but are not frame headers.
bool IsStartOfFrame(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the marker segments up to the first frame header.
JPEGFrame ReadJPEGFrame(const std::string& data) {
    if (data.size() < 4 || Read16(data, 0) != 0xFFD8) throw GException("not a JPEG file");
    JPEGFrame frame;
    std::size_t at = 2;
    while (at + 4 <= data.size()) {
        if (static_cast<unsigned char>(data[at]) != 0xFF) throw GException("damaged JPEG marker");
        unsigned char marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // The length counts itself and the body, not the FF and marker bytes: length 17 at offset
        // 2 puts the next segment at 21.
        unsigned length = Read16(data, at + 2);
        if (length < 2 || at + 2 + length > data.size()) throw GException("damaged JPEG segment");
        const std::size_t body = at + 4;
        if (marker == 0xEE && length >= 7 && data.compare(body, 5, "Adobe") == 0)
            frame.adobe = true;
        if (IsStartOfFrame(marker)) {
            // The body holds precision, height, width and component count, 6 bytes, so length 8
            // with the length field.
            if (length < 8) throw GException("damaged JPEG frame header");
            frame.height = Read16(data, body + 1);
            frame.width = Read16(data, body + 3);
            frame.components = static_cast<unsigned char>(data[body + 5]);
            if (frame.width == 0 || frame.height == 0 ||
                (frame.components != 1 && frame.components != 3 && frame.components != 4))
                throw GException("unsupported JPEG frame");
            return frame;
        }
        at += 2 + length;
    }
    throw GException("JPEG without a frame header");
}

}  // namespace

std::shared_ptr<GOImage> GOImage::FromSamples(unsigned long width, unsigned long height,
                                              GOColorSpace space, std::string samples) {
    // Any space other than DeviceRGB is stored as 4 components.
    int components = space == GOColorSpace::DeviceRGB ? 3 : 4;
    if (width == 0 || height == 0) throw GException("an image needs pixels");
    // Dividing first keeps the product from overflowing; e.g. 100 × 50 RGB needs exactly 15000
    // bytes.
    if (width > std::numeric_limits<std::size_t>::max() / height / components ||
        samples.size() != std::size_t(width) * height * components)
        throw GException("image samples do not match its size");
    std::shared_ptr<GOImage> image(new GOImage);
    image->mData = std::move(samples);
    image->mWidth = width;
    image->mHeight = height;
    image->mComponents = components;
    return image;
}

std::shared_ptr<GOImage> GOImage::FromJPEG(std::string jpeg) {
    JPEGFrame frame = ReadJPEGFrame(jpeg);
    std::shared_ptr<GOImage> image(new GOImage);
    image->mData = std::move(jpeg);
    image->mWidth = frame.width;
    image->mHeight = frame.height;
    image->mComponents = frame.components;
    image->mJPEG = true;
    // Only 4-component Adobe files are treated as inverted.
    image->mInverted = frame.adobe && frame.components == 4;
    return image;
}

QPDFObjectHandle GOImage::MakeStream(QPDF& pdf) const {
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, mData);
    QPDFObjectHandle dict = stream.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(mWidth));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(mHeight));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    const char* space = mComponents == 1   ? "/DeviceGray"
                        : mComponents == 3 ? "/DeviceRGB"
                                           : "/DeviceCMYK";
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(space));
    if (mJPEG) {
        // Passed through: the writer leaves DCT data as it is.
        stream.replaceStreamData(mData, QPDFObjectHandle::newName("/DCTDecode"),
                                 QPDFObjectHandle::newNull());
        // Each of the four components maps from 1 down to 0, which undoes the inversion.
        if (mInverted) dict.replaceKey("/Decode", QPDFObjectHandle::parse("[1 0 1 0 1 0 1 0]"));
    }
    return stream;
}

void GOImage::Emit(GOContentWriter& out, GOResources& resources) const {
    // q and Q keep the cm from reaching later objects; the matrix maps the unit square the image
    // fills onto the page.
    out.Op("q");
    out.Matrix(mMatrix).Op("cm");
    // Only the image's first Do on a page makes its stream.
    out.Name(resources.ImageName(*this)).Op("Do");
    out.Op("Q");
}
