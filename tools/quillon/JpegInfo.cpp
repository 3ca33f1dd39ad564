#include "JpegInfo.h"

#include "RowCheck.h"
#include "TiffCodeNames.h"

namespace Quillon {

int describeJpeg(QuillonCore::jpegreatyp& reader, nlohmann::json& info) {
    int numerator = 0, denominator = 0, rows = 0, columns = 0;
    const int result = reader.pixreaini(&numerator, &denominator, &rows, &columns, -3, 0);
    if (result == 1 && rows == 0) return result;
    nlohmann::json channels = nlohmann::json::array();
    for (int i = 0; i < reader.pixsamplesperpixel(); ++i) {
        std::string name;
        reader.getChannelName(i, name);
        channels.push_back(name);
    }
    const double photoshop = reader.photoshopResolution();
    info.update({{"width", columns},
                 {"height", rows},
                 {"resolution", {{"numerator", numerator}, {"denominator", denominator}}},
                 {"interpretation", reader.pixinterpretation()},
                 {"interpretation_name", InterpretationName(reader.pixinterpretation())},
                 {"samples_per_pixel", reader.pixsamplesperpixel()},
                 {"bits_per_sample", reader.pixbitspersample()},
                 {"channels", channels},
                 {"progressive", reader.isProgressive()},
                 {"photoshop_resolution",
                  photoshop > 0 ? nlohmann::json(photoshop) : nlohmann::json(nullptr)},
                 {"readable", result != 1}});
    // Only decoding the whole image shows a file cut short or corrupt data.
    const std::size_t rowBytes =
        static_cast<std::size_t>(reader.pixsamplesperpixel()) * static_cast<std::size_t>(columns);
    const bool whole = result == 1 || ReadEveryRow(reader, rows, rowBytes);
    reader.pixreaend();
    if (result != 1) info["damaged"] = !whole || reader.pixdamaged();
    return result;
}

}  // namespace Quillon
