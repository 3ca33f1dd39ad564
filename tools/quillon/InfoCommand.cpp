// quillon info FILE [--json]: what the reader makes of an image file.

#include <sys/stat.h>

#include <iostream>
#include <nlohmann/json.hpp>

#include "Command.h"
#include "ImageOpener.h"
#include "JpegInfo.h"
#include "RowCheck.h"
#include "TiffCodeNames.h"
#include "platform/veldb/Sequence.h"
#include "platform/velsys/DisplayPath.h"
#include "raster/input/jpegreatyp.h"
#include "raster/input/tifreatyp.h"

namespace Quillon {

namespace {

using nlohmann::json;

// Why a file of no known type is not one: a folder or an empty file is told
// as such, since that is what the user then looks at.
std::string unknownTypeReason(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) return "is a directory";
        if (S_ISREG(status.st_mode) && status.st_size == 0) return "is empty";
    }
    return "not a TIFF, JPEG, Photoshop, PDF, EPS, BrellCT or job file";
}

json separations(const QuillonCore::ColorspaceInfo* space) {
    json list = json::array();
    for (int i = 0; space && i < space->separationCount(); ++i) {
        const auto* s = space->getSeparationInfoAt(i);
        list.push_back({{"name", s->name()}, {"cmyk", {s->mC, s->mM, s->mY, s->mK}}});
    }
    return list;
}

json clippingPath(VelDB::Object* path) {
    if (!path) return nullptr;
    const auto box = path->getBoundingBox();
    const auto* compound = dynamic_cast<const VelDB::Sequence*>(path);
    return {{"subpaths", compound ? compound->members().size() : 1},
            {"bounds", {box.lowX, box.lowY, box.highX, box.highY}}};
}

json describe(QuillonCore::tifreatyp& reader, int result, int numerator, int denominator) {
    const auto& d = reader.directory();
    json channels = json::array();
    for (int i = 0; i < reader.pixsamplesperpixel(); ++i) {
        std::string name;
        reader.getChannelName(i, name);
        channels.push_back(name);
    }
    std::string imageId;
    reader.pixImageID(imageId);
    return {{"width", d.width},
            {"height", d.height},
            {"resolution",
             {{"numerator", numerator}, {"denominator", denominator}, {"missing", result == 2}}},
            {"interpretation", reader.pixinterpretation()},
            {"interpretation_name", InterpretationName(reader.pixinterpretation())},
            {"samples_per_pixel", reader.pixsamplesperpixel()},
            {"bits_per_sample", reader.pixbitspersample()},
            {"compression", reader.pixcompression()},
            {"compression_name", CompressionName(reader.pixcompression())},
            {"channels", channels},
            {"separations", separations(reader.getColorspaceInfo())},
            {"clipping_path", clippingPath(reader.GetClippingPath())},
            {"image_id", imageId},
            {"icc_profile_length", reader.pixiccprofile().size()},
            {"readable", result != 1}};
}

// One line per fact; a code with a name field beside it shows the name in
// brackets ("interpretation: 2 (RGB)") instead of a line of its own.
void printText(const json& info) {
    constexpr std::string_view kNameSuffix = "_name";
    for (const auto& [key, value] : info.items()) {
        if (key.ends_with(kNameSuffix) &&
            info.contains(key.substr(0, key.size() - kNameSuffix.size())))
            continue;
        std::cout << key << ": " << (value.is_string() ? value.get<std::string>() : value.dump());
        if (const auto name = info.find(key + std::string(kNameSuffix)); name != info.end())
            std::cout << " (" << name->get<std::string>() << ")";
        std::cout << "\n";
    }
}

// Reads every row of the TIFF prepared for the preview layout; true when the
// image decodes whole.
bool tiffDecodesWhole(QuillonCore::tifreatyp& tiff, int rows, int columns) {
    return ReadEveryRow(tiff, rows, 4 * static_cast<std::size_t>(columns)) && !tiff.pixdamaged();
}

int runInfo(const std::vector<std::string>& args) {
    const Command& command = *CommandRegistry::find("info");
    const FileAndJson arguments = readFileAndJson(args);
    if (!arguments.problem.empty()) return usageError(command, arguments.problem);
    const std::string& path = arguments.path;
    const bool asJson = arguments.json;
    OpenedImage image;
    std::string error;
    if (!ImageOpener::open(path, image, error)) {
        std::cerr << "quillon info: " << error << "\n";
        return kExitFailure;
    }
    if (image.type == "unknown") {
        std::cerr << "quillon info: " << VelSys::DisplayPath(path) << ": "
                  << unknownTypeReason(path) << "\n";
        return kExitFailure;
    }
    json info = {{"file", VelSys::DisplayPath(path)}, {"type", image.type}};
    auto* tiff = dynamic_cast<QuillonCore::tifreatyp*>(image.reader.get());
    int result = 0;
    bool damaged = false;
    if (tiff) {
        int numerator = 0, denominator = 0, rows = 0, columns = 0;
        result = tiff->pixreaini(&numerator, &denominator, &rows, &columns, -1, 0);
        if (tiff->directory().width != 0)
            info.update(describe(*tiff, result, numerator, denominator));
        damaged = result != 1 && !tiffDecodesWhole(*tiff, rows, columns);
        tiff->pixreaend();
    } else if (auto* jpeg = dynamic_cast<QuillonCore::jpegreatyp*>(image.reader.get())) {
        result = describeJpeg(*jpeg, info);
        damaged = info.value("damaged", false);
    }
    if (tiff && result != 1) info["damaged"] = damaged;
    if (asJson)
        std::cout << info.dump(2) << "\n";
    else
        printText(info);
    return result == 1 || damaged ? kExitFailure : kExitSuccess;
}

const CommandRegistration kInfo{
    {"info", "FILE [--json]", "Describe an image file",
     "Prints the file type and, for a TIFF, its size, resolution, colour model,\n"
     "channel names, separations, clipping path, image ID and ICC profile length;\n"
     "for a JPEG, its size, resolution, colour model, channel names, whether it is\n"
     "progressive and the resolution of its Photoshop ResolutionInfo.\n"
     "Codes are shown with their names (interpretation: 2 (RGB); in JSON beside them as\n"
     "interpretation_name and compression_name). The image is decoded to the end: \"damaged\"\n"
     "says whether the decoder met corrupt or missing data (the facts are still printed).\n"
     "--json prints the same as one JSON object. Exit 1 when the file is not of a known type\n"
     "(a folder, an empty file), when the image cannot be read or when it is damaged.",
     runInfo}};

}  // namespace

}  // namespace Quillon
