#pragma once
// The values the editor reads from an open PDF document: the Info
// dictionary's strings, the catalog's XMP stream and colour settings. Each
// gives false (output untouched) when its value is absent or of another type,
// and throws GException when the document cannot be read.

#include <string>

#include "platform/pdf/GADoc.h"

namespace QuillonCore::PdfMetadata {

// The raw bytes of the Info dictionary's string under key ("/Producer").
bool ReadInfoString(const GADoc& doc, const std::string& key, std::string& value);
// The catalog's /Metadata stream, decoded; false beyond the stream cap.
bool ReadXmp(const GADoc& doc, std::string& xml);
// BrellPNDS → RDB → Aurel → Settings in the catalog.
bool ReadAurelSettings(const GADoc& doc, std::string& settings);

}  // namespace QuillonCore::PdfMetadata
