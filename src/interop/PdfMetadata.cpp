#include "interop/PdfMetadata.h"

#include "platform/pdf/GAStream.h"

namespace QuillonCore::PdfMetadata {

bool ReadInfoString(const GADoc& doc, const std::string& key, std::string& value) {
    if (!doc.HasInfoDict()) return false;
    auto info = GADict::Cast(doc.GetInfoDict());
    auto string = info ? info->GetString(key) : std::nullopt;
    if (!string) return false;
    GBuffer bytes;
    string->Get(bytes);
    value = bytes.GetBytes();
    return true;
}

bool ReadXmp(const GADoc& doc, std::string& xml) {
    auto stream = doc.GetCatalog().GetStream("/Metadata");
    GBuffer contents;
    if (!stream || !stream->GetContents(contents)) return false;
    xml = contents.GetBytes();
    return true;
}

bool ReadAurelSettings(const GADoc& doc, std::string& settings) {
    auto pnds = doc.GetCatalog().GetDict("/BrellPNDS");
    auto rdb = pnds ? pnds->GetDict("/RDB") : std::nullopt;
    auto aurel = rdb ? rdb->GetDict("/Aurel") : std::nullopt;
    auto value = aurel ? aurel->GetString("/Settings") : std::nullopt;
    if (!value) return false;
    settings = value->GetBytes();
    return true;
}

}  // namespace QuillonCore::PdfMetadata
