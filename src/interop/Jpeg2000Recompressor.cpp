/*
 * Rewrites the JPXDecode images that a range of PDF pages paint as DCTDecode JPEGs and saves the
 * result to another file. RecompressJpeg2000Images visits each page's images with forEachImage,
 * handles each indirect image only once, and calls recompress. recompress refuses indexed colour
 * and decodes through DecodeJpeg2000. It then trims the channels to a named device space, moves
 * alpha into a new soft mask where SMaskInData asks for it, sets the keys a DCTDecode image needs,
 * and replaces the data with JpegBytes output at quality 90. Any exception leaves the function
 * before the save, so no output is written then.
 */
#include "interop/Jpeg2000Recompressor.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "interop/Jpeg2000Image.h"
#include "interop/VelPDF.h"
#include "platform/pdf/GODocument.h"
#include "raster/output/ql_jpeg_compressor.h"

namespace QuillonCore {

namespace {

// Every recompressed image uses the same quality.
constexpr int kJpegQuality = 90;

// The library's JPEG writer, collecting the compressed bytes.
class JpegBytes : public ql_jpeg_compressor {
  public:
    JpegBytes(const Jpeg2000Image& image)
        : ql_jpeg_compressor(colourType(image.components), image.height, image.width, 72, 1,
                             kJpegQuality, true) {}
    // Both single bytes and blocks are appended to one string, so bytes() returns the whole JPEG
    // after end_compression.
    int putUInt8(unsigned char byte) override {
        mBytes.push_back(static_cast<char>(byte));
        return 0;
    }
    std::string& bytes() { return mBytes; }

  protected:
    bool putBytes(const unsigned char* bytes, std::size_t count) override {
        mBytes.append(reinterpret_cast<const char*>(bytes), count);
        return true;
    }

  private:
    // Four components, three components and any other count each select one of the compressor's
    // colour types.
    static int colourType(int components) { return components == 4 ? 5 : components == 3 ? 2 : 1; }
    std::string mBytes;
};

std::string toJpeg(const Jpeg2000Image& image) {
    JpegBytes jpeg(image);
    // Samples are tightly packed, so row y starts at width × components × y.
    const std::size_t row = static_cast<std::size_t>(image.width) * image.components;
    bool ok = jpeg.start_compression() == 0;
    // Compression stops at the first line the compressor rejects, and any failure throws.
    for (int y = 0; ok && y < image.height; ++y)
        ok = jpeg.ql_compress_line(image.samples.data() + row * y) == 0;
    if (!ok || jpeg.end_compression() != 0) throw std::runtime_error("JPEG compression failed");
    return std::move(jpeg.bytes());
}

bool isJpeg2000(QPDFObjectHandle dict) {
    QPDFObjectHandle filter = dict.getKey("/Filter");
    // A one-element filter array is treated like a bare filter name, so recompress can read the
    // raw data as JPEG 2000 bytes.
    if (filter.isArray() && filter.getArrayNItems() == 1) filter = filter.getArrayItem(0);
    if (filter.isName()) return filter.getName() == "/JPXDecode";
    if (!filter.isArray()) return false;
    // In a chain such as [/FlateDecode /JPXDecode] the raw bytes are not JPEG 2000, so the throw
    // aborts the whole run instead of skipping the image.
    for (QPDFObjectHandle& item : filter.aitems())
        if (item.isNameAndEquals("/JPXDecode"))
            throw std::runtime_error("JPEG 2000 behind another filter is not handled");
    return false;
}

const char* deviceSpace(int components) {
    return components == 4 ? "/DeviceCMYK" : components == 3 ? "/DeviceRGB" : "/DeviceGray";
}

// The channels a device colour space the image names takes (0: none named).
int namedChannels(QPDFObjectHandle space) {
    if (space.isNameAndEquals("/DeviceGray")) return 1;
    if (space.isNameAndEquals("/DeviceRGB")) return 3;
    if (space.isNameAndEquals("/DeviceCMYK")) return 4;
    return 0;
}

// Keeps the first channels of every pixel (an image that names RGB but
// carries a fourth channel has alpha there, not black); the first channel
// dropped becomes the extra one.
void keepChannels(Jpeg2000Image& image, int channels) {
    // Nothing changes when the space names no device channels, or names at least as many as were
    // decoded.
    if (channels == 0 || channels >= image.components) return;
    const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
    // Any extra channel already decoded is replaced by the first dropped channel.
    image.extra.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        image.extra[i] = image.samples[i * image.components + channels];
        for (int c = 0; c < channels; ++c)
            image.samples[i * channels + c] = image.samples[i * image.components + c];
    }
    image.samples.resize(pixels * channels);
    image.components = channels;
}

// Colour stored multiplied by its opacity, back to plain colour.
void unpremultiply(Jpeg2000Image& image) {
    for (std::size_t i = 0; i < image.extra.size(); ++i) {
        const int alpha = image.extra[i];
        // Fully transparent and fully opaque pixels already hold plain colour; skipping 0 also
        // avoids a division by zero.
        if (alpha == 0 || alpha == 255) continue;
        for (int c = 0; c < image.components; ++c) {
            unsigned char& sample = image.samples[i * image.components + c];
            // Example: sample 64 at alpha 128 gives (16320 + 64) / 128 = 128; min caps results
            // above 255.
            sample = static_cast<unsigned char>(std::min(255, (sample * 255 + alpha / 2) / alpha));
        }
    }
}

// An image that says its data holds its opacity (SMaskInData 1, or 2 for
// premultiplied colour) and names no soft mask of its own gets one made of
// the extra channel: DCTDecode has no room for it.
void moveAlphaToSoftMask(QPDFObjectHandle image, Jpeg2000Image& decoded) {
    QPDFObjectHandle dict = image.getDict();
    QPDFObjectHandle mode = dict.getKey("/SMaskInData");
    // A missing or non-integer SMaskInData counts as 0, and no mask is made.
    const long long code = mode.isInteger() ? mode.getIntValue() : 0;
    if ((code != 1 && code != 2) || dict.hasKey("/SMask") || decoded.extra.empty()) return;
    QPDF* owner = image.getOwningQPDF();
    if (!owner) return;
    // Colour is unpremultiplied only for mode 2, and before the samples go to the JPEG.
    if (code == 2) unpremultiply(decoded);
    // The mask holds the extra channel's raw 8-bit bytes, one per pixel, with no filter.
    QPDFObjectHandle mask = QPDFObjectHandle::newStream(
        owner, std::string(decoded.extra.begin(), decoded.extra.end()));
    QPDFObjectHandle maskDict = mask.getDict();
    maskDict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    maskDict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    maskDict.replaceKey("/Width", QPDFObjectHandle::newInteger(decoded.width));
    maskDict.replaceKey("/Height", QPDFObjectHandle::newInteger(decoded.height));
    maskDict.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceGray"));
    maskDict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    dict.replaceKey("/SMask", mask);
}

void recompress(QPDFObjectHandle image) {
    QPDFObjectHandle space = image.getDict().getKey("/ColorSpace");
    // Checked before decoding, so an indexed JPEG 2000 image aborts the whole run.
    if (space.isArray() && space.getArrayNItems() > 0 &&
        space.getArrayItem(0).isNameAndEquals("/Indexed"))
        throw std::runtime_error("a JPEG would change palette indexes into other colours");
    std::shared_ptr<Buffer> raw = image.getRawStreamData();
    Jpeg2000Image decoded = DecodeJpeg2000(
        std::string(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize()));
    QPDFObjectHandle dict = image.getDict();
    // Trimming comes first, so a fourth channel of a named RGB image can become the soft mask
    // below.
    keepChannels(decoded, namedChannels(dict.getKey("/ColorSpace")));
    moveAlphaToSoftMask(image, decoded);
    // JPEG 2000 carries its own colour space and depth; DCTDecode images
    // must name them.
    if (!dict.getKey("/ColorSpace").isName() && !dict.getKey("/ColorSpace").isArray())
        dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(deviceSpace(decoded.components)));
    // Width and height come from the decoded grid, replacing what the dictionary said.
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(decoded.width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(decoded.height));
    // Removed in every case, because the new DCTDecode data never holds opacity.
    dict.removeKey("/SMaskInData");
    // JPEG 2000 ignores a decode array (but for masks); DCTDecode would not.
    if (!dict.getKey("/ImageMask").isBool() || !dict.getKey("/ImageMask").getBoolValue())
        dict.removeKey("/Decode");
    // A null decode-parameter object goes with the DCTDecode filter.
    image.replaceStreamData(toJpeg(decoded), QPDFObjectHandle::newName("/DCTDecode"),
                            QPDFObjectHandle::newNull());
}

}  // namespace

int RecompressJpeg2000Images(const VelSys::FileSpec& input, const VelSys::FileSpec& output,
                             int firstPage, int pageCount) {
    GODocument document(VelPDF::FileSpecToGPathName(input));
    const int pages = document.GetPageCount();
    const bool all = firstPage == -1;
    const long long first = all ? 1 : firstPage;
    // With firstPage −1 the range is every page; otherwise a count below 1 means one page, so
    // firstPage 3 with pageCount 0 covers page 3 only.
    const long long last = all ? pages : first + std::max(pageCount, 1) - 1;
    std::set<QPDFObjGen> done;
    int recompressed = 0;
    // The range is clipped to pages 1..pages; a first page beyond the document does nothing.
    for (long long page = std::max(first, 1LL); page <= std::min<long long>(last, pages); ++page) {
        document.GetPage(static_cast<int>(page - 1))
            .GetHelper()
            .forEachImage(true,
                          [&](QPDFObjectHandle& image, QPDFObjectHandle&, const std::string&) {
                              if (!isJpeg2000(image.getDict())) return;
                              // An indirect image shared by several pages or forms is recompressed
                              // once. A direct image has no identity and is handled each time it
                              // is met.
                              if (image.isIndirect() && !done.insert(image.getObjGen()).second)
                                  return;
                              recompress(image);
                              ++recompressed;
                          });
    }
    // Saved even when no image was recompressed.
    document.Save(GADocSaveParams(0, VelPDF::FileSpecToGPathName(output)));
    return recompressed;
}

}  // namespace QuillonCore
