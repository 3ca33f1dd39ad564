/*
 * Decodes JPEG 2000 bytes held in memory with OpenJPEG into interleaved 8-bit samples. The library
 * reads the bytes through MemoryStream and the read, skip and seek callbacks. decode reads the
 * header first and refuses an image whose area times component count exceeds maxSamples, or whose
 * tile count exceeds kMaxJpeg2000Tiles, before any pixel is decoded. DecodeJpeg2000 then chooses
 * the colour channels from the colour space, checks that they share the first component's grid,
 * and scales each into its slot of the interleaved buffer; one following channel on the same grid
 * goes to extra. Every failure throws std::runtime_error through refuse.
 */
#include "interop/Jpeg2000Image.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace QuillonCore {

namespace {

// Holds a reference only, so the caller's string must outlive the decoding; position is the next
// byte to be read.
struct MemoryStream {
    const std::string& bytes;
    std::size_t position = 0;
};

OPJ_SIZE_T readBytes(void* buffer, OPJ_SIZE_T count, void* data) {
    auto& in = *static_cast<MemoryStream*>(data);
    const std::size_t left = in.bytes.size() - in.position;
    // Once every byte has been read, (OPJ_SIZE_T)-1 tells OpenJPEG the data has ended rather than
    // returning a zero-length read.
    if (left == 0) return static_cast<OPJ_SIZE_T>(-1);
    const std::size_t n = std::min<std::size_t>(count, left);
    std::memcpy(buffer, in.bytes.data() + in.position, n);
    in.position += n;
    return n;
}

OPJ_OFF_T skipBytes(OPJ_OFF_T count, void* data) {
    auto& in = *static_cast<MemoryStream*>(data);
    // Clamped to the data, and the distance actually moved is returned; from position 10 in 20
    // bytes, a skip of 50 lands on 20 and reports 10.
    const auto target = std::clamp<OPJ_OFF_T>(static_cast<OPJ_OFF_T>(in.position) + count, 0,
                                              static_cast<OPJ_OFF_T>(in.bytes.size()));
    const OPJ_OFF_T moved = target - static_cast<OPJ_OFF_T>(in.position);
    in.position = static_cast<std::size_t>(target);
    return moved;
}

OPJ_BOOL seekTo(OPJ_OFF_T position, void* data) {
    auto& in = *static_cast<MemoryStream*>(data);
    // Seeking to exactly the end is allowed; any position before 0 or past the end fails.
    if (position < 0 || static_cast<std::size_t>(position) > in.bytes.size()) return OPJ_FALSE;
    in.position = static_cast<std::size_t>(position);
    return OPJ_TRUE;
}

// Library messages are dropped; failures are detected from the return values instead.
void ignoreMessage(const char*, void*) {}

[[noreturn]] void refuse(const std::string& why) {
    throw std::runtime_error("JPEG 2000 image: " + why);
}

// A JP2 file starts with its signature box; anything else is taken for a
// bare codestream.
OPJ_CODEC_FORMAT formatOf(const std::string& bytes) {
    static const char kSignature[] = "\0\0\0\x0cjP  \r\n\x87\n";
    // Input shorter than 12 bytes compares unequal, so it is decoded as a bare codestream.
    return bytes.compare(0, 12, kSignature, 12) == 0 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K;
}

struct CodecDeleter {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct ImageDeleter {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};

// How many tiles the codestream's header lays out (0 when it cannot say).
long long tileCount(opj_codec_t* codec) {
    opj_codestream_info_v2_t* info = opj_get_cstr_info(codec);
    // The product is taken in long long so that tw × th cannot wrap; with no info the count is 0,
    // which passes the tile limit.
    const long long tiles = info ? static_cast<long long>(info->tw) * info->th : 0;
    opj_destroy_cstr_info(&info);
    return tiles;
}

std::unique_ptr<opj_image_t, ImageDeleter> decode(const std::string& bytes, long long maxSamples) {
    MemoryStream in{bytes};
    // A 65536-byte buffer; OPJ_TRUE makes it an input stream.
    std::unique_ptr<opj_stream_t, StreamDeleter> stream(opj_stream_create(1 << 16, OPJ_TRUE));
    std::unique_ptr<opj_codec_t, CodecDeleter> codec(opj_create_decompress(formatOf(bytes)));
    if (!stream || !codec) refuse("no decoder");
    opj_stream_set_user_data(stream.get(), &in, nullptr);
    opj_stream_set_user_data_length(stream.get(), bytes.size());
    opj_stream_set_read_function(stream.get(), readBytes);
    opj_stream_set_skip_function(stream.get(), skipBytes);
    opj_stream_set_seek_function(stream.get(), seekTo);
    opj_set_error_handler(codec.get(), ignoreMessage, nullptr);
    opj_set_warning_handler(codec.get(), ignoreMessage, nullptr);
    opj_set_info_handler(codec.get(), ignoreMessage, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters)) refuse("no decoder");
    opj_image_t* raw = nullptr;
    if (!opj_read_header(stream.get(), codec.get(), &raw)) refuse("damaged header");
    std::unique_ptr<opj_image_t, ImageDeleter> image(raw);
    // Refused before decoding: the header alone may promise any size.
    const long long area = static_cast<long long>(image->x1 - image->x0) * (image->y1 - image->y0);
    // The extents are unsigned, so an inverted box wraps to a huge area, but the first two tests
    // reject it anyway. Example: 8000 × 8000 with 4 components is 256,000,000 samples and passes
    // the default 2^28 (268,435,456), while 10000 × 10000 with 3 is refused.
    if (image->x1 <= image->x0 || image->y1 <= image->y0 ||
        area * std::max<OPJ_UINT32>(image->numcomps, 1) > maxSamples)
        refuse("unusable size");
    // Each tile has its own structures: thousands of tiny ones cost far more
    // than their pixels.
    if (tileCount(codec.get()) > kMaxJpeg2000Tiles) refuse("too many tiles");
    // Both decoding and ending the decompression must succeed, or the whole image is refused.
    if (!opj_decode(codec.get(), stream.get(), image.get()) ||
        !opj_end_decompress(codec.get(), stream.get()))
        refuse("damaged data");
    return image;
}

// How many leading channels carry colour: an extra channel is alpha.
int colourChannels(const opj_image_t& image) {
    const int n = static_cast<int>(image.numcomps);
    if (image.color_space == OPJ_CLRSPC_SYCC || image.color_space == OPJ_CLRSPC_EYCC)
        refuse("YCC colour is not handled");
    if (image.color_space == OPJ_CLRSPC_CMYK) return n >= 4 ? 4 : 0;
    if (image.color_space == OPJ_CLRSPC_GRAY) return n >= 1 ? 1 : 0;
    if (image.color_space == OPJ_CLRSPC_SRGB) return n >= 3 ? 3 : 0;
    // With no recognised space, 1 or 2 channels give gray (a second channel becomes extra), 3 give
    // RGB and 4 give four colour channels; 5 or more give 0, which the caller refuses.
    return n == 1 || n == 2 ? 1 : n == 3 ? 3 : n == 4 ? 4 : 0;
}

bool sameGrid(const opj_image_comp_t& comp, const opj_image_comp_t& first) {
    // A precision of 1 to 31 keeps the shifts in copyChannel inside long long and its maximum at 1
    // or more, so it never divides by zero.
    return comp.w == first.w && comp.h == first.h && comp.data && comp.prec >= 1 && comp.prec <= 31;
}

// One channel's samples scaled to 8 bits, every stride-th byte of out from
// the first.
void copyChannel(const opj_image_comp_t& comp, std::size_t pixels, unsigned char* out, int stride) {
    // Signed samples are raised by half their range, so an 8-bit value of −128 becomes 0.
    const long long offset = comp.sgnd ? 1LL << (comp.prec - 1) : 0;
    const long long maximum = (1LL << comp.prec) - 1;
    for (std::size_t i = 0; i < pixels; ++i) {
        const long long value = std::clamp<long long>(comp.data[i] + offset, 0, maximum);
        // Rounded scaling to 0–255: a 12-bit 2048 gives (2048·255 + 2047) / 4095 = 128.
        out[i * stride] = static_cast<unsigned char>((value * 255 + maximum / 2) / maximum);
    }
}

}  // namespace

Jpeg2000Image DecodeJpeg2000(const std::string& bytes, long long maxSamples) {
    auto image = decode(bytes, maxSamples);
    Jpeg2000Image out;
    out.components = colourChannels(*image);
    if (out.components == 0) refuse("unknown channel layout");
    // colourChannels returned at least 1 here, so comps[0] exists.
    const opj_image_comp_t& first = image->comps[0];
    out.width = static_cast<int>(first.w);
    out.height = static_cast<int>(first.h);
    for (int c = 0; c < out.components; ++c)
        if (!sameGrid(image->comps[c], first)) refuse("components of different sizes");
    const std::size_t pixels = static_cast<std::size_t>(out.width) * out.height;
    out.samples.resize(pixels * out.components);
    for (int c = 0; c < out.components; ++c)
        copyChannel(image->comps[c], pixels, out.samples.data() + c, out.components);
    const auto extra = static_cast<OPJ_UINT32>(out.components);
    // A following channel on another grid is dropped without error, leaving extra empty.
    if (image->numcomps > extra && sameGrid(image->comps[extra], first)) {
        out.extra.resize(pixels);
        copyChannel(image->comps[extra], pixels, out.extra.data(), 1);
    }
    return out;
}

}  // namespace QuillonCore
