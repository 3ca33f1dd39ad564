// quillon convert IN OUT.tif [--compression none|lzw|packbits] [--byte-order II|MM]
//                 [--software TEXT] [--description TEXT] [--accept-damaged]

#include <iostream>
#include <map>

#include "ArgumentReader.h"
#include "Command.h"
#include "CommandOutput.h"
#include "RowCheck.h"
#include "TiffConversion.h"

namespace Quillon {

namespace {

bool parseOption(const std::string& name, const std::string& value,
                 TiffConversionOptions& options) {
    static const std::map<std::string, QuillonCore::tifcompression> kCompressions = {
        {"none", QuillonCore::kTifCompressionNone},
        {"lzw", QuillonCore::kTifCompressionLzw},
        {"packbits", QuillonCore::kTifCompressionPackBits}};
    if (name == "--compression") {
        const auto it = kCompressions.find(value);
        if (it == kCompressions.end()) return false;
        options.compression = it->second;
    } else if (name == "--byte-order") {
        if (value != "II" && value != "MM") return false;
        options.byteOrder = value == "II" ? QuillonCore::TiffOutStream::kLittleEndian
                                          : QuillonCore::TiffOutStream::kBigEndian;
    } else if (name == "--software") {
        options.software = value;
    } else if (name == "--description") {
        options.description = value;
    } else {
        return false;
    }
    return true;
}

int runConvert(const std::vector<std::string>& args) {
    const Command& command = *CommandRegistry::find("convert");
    TiffConversionOptions options;
    std::vector<std::string> paths;
    ArgumentReader in(args);
    while (in.next()) {
        std::string value;
        if (!in.isOption())
            paths.push_back(in.current());
        else if (in.is(kAcceptDamaged))
            options.acceptDamaged = true;
        else if (!in.value(value) || !parseOption(in.current(), value, options))
            return usageError(
                command, "bad option '" + in.current() + (value.empty() ? "" : " " + value) + "'");
    }
    if (paths.size() != 2) return usageError(command, "give IN and OUT");
    if (!outputIsNotAnInput(command, paths[1], {paths[0]})) return kExitUsage;
    std::string error;
    if (!TiffConversion::Convert(paths[0], paths[1], options, error)) {
        std::cerr << "quillon convert: " << error << "\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

const CommandRegistration kConvert{
    {"convert",
     "IN OUT.tif [--compression none|lzw|packbits] [--byte-order II|MM] [--software TEXT] "
     "[--description TEXT] [--accept-damaged]",
     "Write an image as a TIFF file",
     "Reads IN with the library's readers (all samples; palette images as RGB) and writes\n"
     "OUT with the same interpretation, separations, extra channels, resolution and\n"
     "clipping path. Default: LZW (with horizontal differencing for 8-bit samples),\n"
     "little-endian (II), Software \"QuillonCore\". Exit 1 when IN cannot be read or OUT\n"
     "cannot be written, or when IN is damaged (a JPEG cut short or with corrupt data:\n"
     "its rows decode only in part); --accept-damaged keeps OUT and exits 0 then.",
     runConvert}};

}  // namespace

}  // namespace Quillon
