#pragma once
// The job container's font-cache section ("FONT"): int32 the path-record
// version its outlines are written in, then the font cache's section as
// FontCaching::fontCacheUnicodeWrite writes it (records, then -1).

#include <nlohmann/json.hpp>

#include "JobContainer.h"

namespace QuillonCore {
class FontCaching;
}

namespace Quillon {

inline constexpr std::uint32_t kFontCacheSection = FourCC("FONT");
// The compact path records (PathRecords.h): every version above 9.
inline constexpr int kFontCachePathVersion = 10;

// Writes the caches marked used.
void WriteFontCacheSection(JobContainerWriter& writer, QuillonCore::FontCaching& cache);
// Reads the section into the cache (and the font registry); false when the
// section is damaged (what was sound is read all the same).
bool ReadFontCacheSection(VelSys::fil* file, const JobSection& section,
                          QuillonCore::FontCaching& cache);
// What the cache holds, font by font: name, number, prefix, page, metrics
// and per code the width, alternate width, Unicode value and outline size.
nlohmann::ordered_json DescribeFontCaches(const QuillonCore::FontCaching& cache);

}  // namespace Quillon
