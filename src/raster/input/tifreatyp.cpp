/*
 * Reads TIFF images for the pixel reader frame. pixreaini drops the previous row machinery, parses
 * the directory at the image offset, then takes the interpretation, ICC profile, ink names and
 * Photoshop resources. It then checks the size, reports the resolution and checks the strip table.
 * chooseConverter then settles the model, codec and converter and builds the row source, the
 * shaper and, for fax coding, the fax writer. ConvertRow pulls each stored row from the source,
 * normalizes it through the shaper and writes it with the converter's shape function. Any refusal
 * is reported through pixerror, and the row count is set only when every step succeeded.
 */
#include "raster/input/tifreatyp.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "platform/veldb/DocumentSettings.h"
#include "platform/velsys/Arithmetic.h"
#include "raster/input/TiffStructureParser.h"
#include "services/Localization.h"
#include "services/MessageID.h"

namespace QuillonCore {

namespace {

using MessageID::kCannotRead;
using MessageID::kFormatError;
using MessageID::kOutOfMemory;
// A text key, localized by pixerror's string form.
constexpr const char* kUnsupportedColourspace = "CANNOT READ THIS FILE. UNSUPPORTED COLORSPACE";
// Four colour channels and the 64 extra channels the reader can name.
constexpr std::uint32_t kMaxSamplesPerPixel = 68;
// No row, stored or delivered, may be larger than this (4 million pixels of
// the RGB preview, 14 m at 7200 pixels per inch).
constexpr std::int64_t kMaxRowBytes = std::int64_t{16} << 20;

const auto kError = VelGen::kSeverityError;
const auto kTransient = VelGen::kVolatilityTransient;

}  // namespace

tifreatyp::tifreatyp(VelSys::fil* file)
    : pixreatyp(VelSys::PixelDefinitions::kPixelFormatTiff, file) {}

// Removes the clipping path read from the Photoshop resources; the base destructor then releases
// the synthesis state.
tifreatyp::~tifreatyp() {
    VelDB::objrem(mClippingPath);
}

// Drops only the row machinery and the strip and palette tables. The rest of the parsed metadata
// stays for the queries after pixreaend.
void tifreatyp::release() {
    mSource.reset();
    mShaper.reset();
    mFaxWriter.reset();
    mConverter = nullptr;
    mDirectory.stripOffsets = {};
    mDirectory.stripByteCounts = {};
    mDirectory.palette = {};
}

// The base is called last, so its end bookkeeping follows this reader's release.
void tifreatyp::pixreaend() {
    release();
    pixreatyp::pixreaend();
}

// Runs before each parse, so a second image of the same file keeps none of the first one's names,
// path or profile. The clipping path is nulled after objrem so the destructor does not remove it
// again.
void tifreatyp::resetMetadata() {
    mDirectory = TiffDirectory{};
    mColourSpace.reset();
    VelDB::objrem(mClippingPath);
    mClippingPath = nullptr;
    mChannelNames = {};
    mDisplayInfos = {};
    mIccProfile.reset();
}

// mRowsLeft is set only on the last step, so every early return leaves no rows and pixrealin
// delivers nothing.
int tifreatyp::pixreaini(int* resolutionNumerator, int* resolutionDenominator, int* rows,
                         int* columns, int outputSelector, unsigned int imageOffset) {
    release();
    mFailed = false;
    mDamageCount = 0;
    mRowsLeft = 0;
    mRowsDelivered = 0;
    mOutputSelector = outputSelector;
    mImageOffset = imageOffset;
    // parse and validateSize report their own errors through pixerror.
    if (!parse(imageOffset) || !validateSize()) return 1;
    // 300/1 stays when the file has no resolution, and the call then returns 2.
    int numerator = 300, denominator = 1;
    const bool missing = resolution(&numerator, &denominator);
    if (resolutionNumerator && resolutionDenominator) {
        *resolutionNumerator = numerator;
        *resolutionDenominator = denominator;
    }
    // The size is given out before the strip and converter checks, so a caller gets it even when
    // preparation later returns 1.
    if (rows) *rows = static_cast<int>(mDirectory.height);
    if (columns) *columns = mWidth;
    if (!layOutStrips()) return 1;
    const Refusal refusal = chooseConverter();
    if (refusal != Refusal::kNone) {
        refuse(refusal);
        return 1;
    }
    // A pixerror raised during the setup steps returns when no recovery point is registered, and
    // its mark is caught here.
    if (mFailed) return 1;
    mRowsLeft = static_cast<int>(mDirectory.height);
    return missing ? 2 : 0;
}

bool tifreatyp::parse(unsigned int imageOffset) {
    resetMetadata();
    // A failure carries either a message id or, when the id is 0, a text key.
    const auto failure = TiffStructureParser(mFile, imageOffset).parse(mDirectory);
    if (failure) {
        if (failure->id)
            pixerror(kError, kTransient, failure->id);
        else
            pixerror(kError, kTransient, failure->textKey);
        return false;
    }
    takeMetadata();
    return true;
}

void tifreatyp::takeMetadata() {
    mInterpretation = mDirectory.photometric;
    // The profile is copied into a shared vector only when the file has one.
    if (!mDirectory.iccProfile.empty())
        mIccProfile = std::make_shared<std::vector<unsigned char>>(mDirectory.iccProfile);
    takeInkNames();
    takePhotoshopResources();
}

// One separation per NUL-terminated ink name; its CMYK are the next four
// CMYKEquivalent values when there are four more, else the previous ink's.
void tifreatyp::takeInkNames() {
    // Separation information exists only for files that name their inks.
    if (!mDirectory.hasInkNames || mDirectory.inkNames.empty()) return;
    mColourSpace = std::make_unique<ColorspaceInfo>(mInterpretation);
    const std::string& names = mDirectory.inkNames;
    const auto& cmyk = mDirectory.cmykEquivalent;
    SeparationInfo separation;
    std::size_t ink = 0;
    // Example: names "Gold\0Silver" with four CMYK values give Gold those values and Silver the
    // same ones, since separation is reused. A trailing NUL ends the loop without an empty ink.
    for (std::size_t at = 0; at < names.size(); ++ink) {
        std::size_t end = names.find('\0', at);
        if (end == std::string::npos) end = names.size();
        separation.setName(names.substr(at, end - at));
        if (cmyk.size() >= 4 * (ink + 1)) {
            separation.mC = static_cast<unsigned char>(cmyk[4 * ink]);
            separation.mM = static_cast<unsigned char>(cmyk[4 * ink + 1]);
            separation.mY = static_cast<unsigned char>(cmyk[4 * ink + 2]);
            separation.mK = static_cast<unsigned char>(cmyk[4 * ink + 3]);
        }
        mColourSpace->addSeparation(separation);
        at = end + 1;
    }
}

// Path points are fractions of the image (8.24 fixed point); the scales
// take them to document units through the image's size and resolution.
void tifreatyp::takePhotoshopResources() {
    if (mDirectory.photoshopResources.empty()) return;
    double numerator = mDirectory.resolutionNumerator,
           denominator = mDirectory.resolutionDenominator;
    // A zero part means no resolution, read as 300 per inch.
    if (numerator == 0 || denominator == 0) numerator = 300, denominator = 1;
    // A coordinate of 2^24 (the whole image) in a 600-row image at 300/1 per inch becomes 2 inches
    // times getppi.
    const double unit = VelDB::getppi() * std::ldexp(1.0, -24) * denominator / numerator /
                        (mDirectory.resolutionUnitCm ? 2.54 : 1.0);
    const PhotoshopResources::PathScale scale{unit * mDirectory.height, unit * mDirectory.width};
    PhotoshopResources(mDirectory.photoshopResources)
        .read(mChannelNames, mDisplayInfos, mClippingPath, scale);
}

bool tifreatyp::validateSize() {
    const TiffDirectory& d = mDirectory;
    const std::int64_t width = d.width, spp = d.samplesPerPixel;
    // width is capped at INT_MAX / 4 so the preview's 4 * width fits an int. The stored row is
    // ceil(width x spp x bits / 8). The delivered row is bounded by width x max(spp, 4). For
    // example, width 5,000,000 with 3 samples of 8 bits needs 15,000,000 stored bytes, which
    // passes, but 20,000,000 for the preview, which is over 16 MiB and refused.
    const bool fits = width >= 1 && width <= INT_MAX / 4 && d.height >= 1 && d.height <= INT_MAX &&
                      spp >= 1 && spp <= kMaxSamplesPerPixel && d.bitsPerSample >= 1 &&
                      d.bitsPerSample <= 16 &&
                      (width * spp * d.bitsPerSample + 7) / 8 <= kMaxRowBytes &&
                      width * std::max<std::int64_t>(spp, 4) <= kMaxRowBytes;
    if (!fits) {
        pixerror(kError, kTransient, kFormatError);
        return false;
    }
    // After the checks above these casts keep their values.
    mWidth = static_cast<int>(d.width);
    mSamplesPerPixel = static_cast<int>(d.samplesPerPixel);
    return true;
}

// The resolution in pixels per inch, as a rational that fits 31 bits;
// true when the file has none (300/1).
bool tifreatyp::resolution(int* numerator, int* denominator) const {
    std::uint64_t n = mDirectory.resolutionNumerator, d = mDirectory.resolutionDenominator;
    // Per centimetre times 254 / 100 gives per inch. For example, 118/1 becomes 29972/100.
    if (n != 0 && mDirectory.resolutionUnitCm) {
        n *= 254;
        d *= 100;
    }
    // Both parts are halved together, which keeps the ratio roughly. A small part can reach 0:
    // 2^40/1 becomes 2^39/0 after one shift, and the resolution is then treated as missing.
    while (n > INT_MAX || d > INT_MAX) {
        n >>= 1;
        d >>= 1;
    }
    if (n == 0 || d == 0) return true;
    *numerator = static_cast<int>(n);
    *denominator = static_cast<int>(d);
    return false;
}

bool tifreatyp::layOutStrips() {
    const std::int64_t height = mDirectory.height;
    mRowsPerStrip = mDirectory.rowsPerStrip;
    // A zero or oversized rows-per-strip means one strip for the whole image. Example: height 1000
    // with 64 rows per strip needs 16 offsets.
    if (mRowsPerStrip == 0 || mRowsPerStrip > height) mRowsPerStrip = height;
    const std::int64_t strips = (height + mRowsPerStrip - 1) / mRowsPerStrip;
    if (static_cast<std::int64_t>(mDirectory.stripOffsets.size()) < strips) {
        pixerror(kError, kTransient, kFormatError);
        return false;
    }
    return true;
}

tifreatyp::Refusal tifreatyp::modelFor(TiffRowShaper::Model& model) const {
    const TiffDirectory& d = mDirectory;
    const std::uint32_t bits = d.bitsPerSample, spp = d.samplesPerPixel;
    // Separate planes are read only for single-sample images.
    if (d.planarConfiguration == 2 && spp > 1) return Refusal::kUnsupportedColourspace;
    const bool byteSamples = bits == 8 || bits == 16;
    switch (mInterpretation) {
        case 0:
        case 1:
            model = bits == 1 ? TiffRowShaper::Model::kBilevel : TiffRowShaper::Model::kGray;
            // Bilevel needs exactly one sample; gray needs 8- or 16-bit samples.
            if (bits == 1 ? spp == 1 : byteSamples) return Refusal::kNone;
            break;
        case 2:
            model = TiffRowShaper::Model::kRgb;
            if (spp < 3) return Refusal::kUnsupportedColourspace;
            if (byteSamples) return Refusal::kNone;
            break;
        case 3:
            model = TiffRowShaper::Model::kPalette;
            if (!d.palette.empty() && (bits == 1 || bits == 2 || bits == 4 || bits == 8))
                return Refusal::kNone;
            break;
        case 5:
            model = TiffRowShaper::Model::kCmyk;
            if (spp < 4) return Refusal::kUnsupportedColourspace;
            if (byteSamples || bits == 1) return Refusal::kNone;
            break;
        default:
            break;
    }
    // Uncompressed data is refused as an unsupported colourspace, and compressed data as
    // unreadable.
    return d.compression == 1 ? Refusal::kUnsupportedColourspace : Refusal::kCannotRead;
}

tifreatyp::Refusal tifreatyp::codecFor(TiffRowShaper::Model model) const {
    const TiffDirectory& d = mDirectory;
    switch (d.compression) {
        case 1:
        // TIFF compression 1 (none) and 32773 (PackBits) serve every model.
        case 32773:
            return Refusal::kNone;
        case 5:
            // LZW is read without a predictor, or with the horizontal predictor on 8- or 16-bit
            // samples.
            if (d.predictor == 1 ||
                (d.predictor == 2 && (d.bitsPerSample == 8 || d.bitsPerSample == 16)))
                return Refusal::kNone;
            return Refusal::kCannotRead;
        case 2:
        case 3:
        case 4:
            // The CCITT codings are read only for bilevel images.
            if (model != TiffRowShaper::Model::kBilevel) return Refusal::kCannotRead;
            // Two-dimensional Group 3 coding is not decoded.
            if (d.compression == 3 && (d.t4Options & 1)) return Refusal::kCannotRead;
            return Refusal::kNone;
        default:
            return Refusal::kCannotRead;
    }
}

tifreatyp::Refusal tifreatyp::chooseConverter() {
    // A single-channel selector must name a stored sample; the negative layouts pass this check.
    if (mOutputSelector >= mSamplesPerPixel) return Refusal::kUnsupportedColourspace;
    TiffRowShaper::Model model{};
    Refusal refusal = modelFor(model);
    if (refusal == Refusal::kNone) refusal = codecFor(model);
    if (refusal != Refusal::kNone) return refusal;
    mConverter = TiffConverter::find(model, static_cast<int>(mDirectory.bitsPerSample),
                                     TiffConverter::layoutOf(mOutputSelector));
    if (!mConverter)
        return mDirectory.compression == 1 ? Refusal::kUnsupportedColourspace
                                           : Refusal::kCannotRead;
    // Checked after a converter is found, so the file is read only for LZW images that are
    // otherwise acceptable.
    if (mDirectory.compression == 5 && oldStyleLzw()) return Refusal::kCannotRead;
    try {
        makeRowSteps(model);
    } catch (const std::bad_alloc&) {
        // Drops whatever part of the row machinery was built before the allocation failed.
        release();
        return Refusal::kOutOfMemory;
    }
    return Refusal::kNone;
}

// Old-style LZW (bits taken least significant first) starts with a zero
// byte followed by one with bit 0 set; it is not decoded.
bool tifreatyp::oldStyleLzw() {
    unsigned char head[2] = {0, 0};
    const std::int64_t at = mImageOffset + static_cast<std::int64_t>(mDirectory.stripOffsets[0]);
    // Too short a file for two bytes is treated as new-style LZW here and left to the decoder.
    if (at + 2 > VelSys::filgeteof64(mFile)) return false;
    VelSys::filpos64(mFile, at);
    return VelSys::filrea(mFile, head, 2) == 2 && head[0] == 0 && (head[1] & 1);
}

void tifreatyp::makeRowSteps(TiffRowShaper::Model model) {
    const TiffDirectory& d = mDirectory;
    TiffRowSource::Format format;
    format.compression = static_cast<int>(d.compression);
    format.width = mWidth;
    format.height = static_cast<int>(d.height);
    format.bitsPerSample = static_cast<int>(d.bitsPerSample);
    format.samplesPerPixel = mSamplesPerPixel;
    // Rounded up to whole bytes: width 10 with one 1-bit sample gives 2 bytes.
    format.rowBytes =
        (static_cast<std::int64_t>(mWidth) * mSamplesPerPixel * format.bitsPerSample + 7) / 8;
    format.bigEndian = d.bigEndian;
    format.horizontalPredictor = d.compression == 5 && d.predictor == 2;
    format.reverseBits = d.fillOrder == 2 && format.bitsPerSample == 1;
    TiffRowSource::Strips strips;
    strips.base = mImageOffset;
    strips.rowsPerStrip = mRowsPerStrip;
    strips.offsets = d.stripOffsets;
    strips.byteCounts = d.stripByteCounts;
    mSource = std::make_unique<TiffRowSource>(*this, mFile, format, std::move(strips));

    TiffRowShaper::Setup setup;
    setup.model = model;
    setup.width = mWidth;
    setup.samplesPerPixel = mSamplesPerPixel;
    setup.bitsPerSample = format.bitsPerSample;
    setup.bigEndian = d.bigEndian;
    setup.whiteIsZero = mInterpretation == 0;
    // Negative selectors take channel 0.
    setup.channel = mOutputSelector >= 0 ? mOutputSelector : 0;
    setup.palette = d.palette;
    mShaper = std::make_unique<TiffRowShaper>(std::move(setup));
    // With a fax writer, ConvertRow sends rows through it and not through the shaper.
    if (mSource->fax())
        mFaxWriter =
            std::make_unique<CcittRowWriter>(mConverter->layout, mWidth, mInterpretation == 0);
}

// pixerror may not return here when a recovery point is registered.
void tifreatyp::refuse(Refusal refusal) {
    switch (refusal) {
        case Refusal::kNone:
            break;
        case Refusal::kOutOfMemory:
            pixerror(kError, kTransient, kOutOfMemory);
            break;
        case Refusal::kUnsupportedColourspace:
            pixerror(kError, kTransient, std::string(kUnsupportedColourspace));
            break;
        case Refusal::kCannotRead:
            pixerror(kError, kTransient, kCannotRead);
            break;
    }
}

bool tifreatyp::HasRowConverter() const {
    return mConverter && mSource && mRowsLeft > 0 && !mFailed;
}

int tifreatyp::ConvertRow(unsigned char* destination, int length) {
    // A null destination consumes the stored row without converting it.
    if (!destination) return mSource->skipRow() ? 1 : 0;
    if (mFaxWriter) return convertFaxRow(destination, length);
    // When the shaper keeps the stored row for this converter, the row is read straight into the
    // destination and not copied.
    if (mShaper->keepsStoredRow(mConverter->shape))
        return mSource->nextRowInto(destination) ? 1 : 0;
    const unsigned char* stored = mSource->nextRow();
    if (!stored) return 0;
    const unsigned char* samples = mShaper->normalize(stored);
    // Only run lists can fail here: a list that does not fit is said for
    // this row, which stays cut short and terminated. The input is still
    // where the next row starts, so the reader goes on.
    if (!((*mShaper).*(mConverter->shape))(samples, destination, length))
        VelGen::message(kError, kTransient, kOutOfMemory);
    return 1;
}

// Fax rows go from their changing elements straight into the layout.
int tifreatyp::convertFaxRow(unsigned char* destination, int length) {
    const CcittDecoder* fax = mSource->nextFaxRow();
    if (!fax) return 0;
    if (!mFaxWriter->write(fax->changes(), destination, length))
        VelGen::message(kError, kTransient, kOutOfMemory);  // this row only, as above
    return 1;
}

const char* tifreatyp::pixchannelname(int index) {
    if (index < 0 || index >= PhotoshopResources::kChannelSlots || mChannelNames[index].empty())
        return nullptr;
    return mChannelNames[index].c_str();
}

DisplayInfo* tifreatyp::pixchannelDisplayInfo(int index) {
    if (index < 0 || index >= PhotoshopResources::kChannelSlots) return nullptr;
    // The slot is returned even when it holds no information.
    return &mDisplayInfos[index];
}

// Extra channels are named from their slot, else "Channel " and the index.
int tifreatyp::getChannelName(int index, std::string& name) {
    // Indices past the standard channels are extra channels. For example, RGB with index 4 uses
    // slot 1, and an unnamed slot gives "Channel 4".
    const int standard = pixreatyp::getChannelName(index, name);
    if (index >= standard) {
        const int slot = index - standard;
        if (slot < PhotoshopResources::kChannelSlots && !mChannelNames[slot].empty())
            name = mChannelNames[slot];
        else
            name = "Channel " + std::to_string(index);
    }
    return standard;
}

}  // namespace QuillonCore
