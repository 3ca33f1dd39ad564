// Arbitrary bytes as a PDF file given to qpdf from memory, then every value
// the editor reads: page count, Info strings, the XMP stream (decoded under
// its cap) and the colour settings. Whatever the bytes, a failure arrives as
// GException and nothing else; decoded data never exceed the cap.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "FuzzSupport.h"
#include "interop/PdfMetadata.h"
#include "platform/pdf/GADoc.h"
#include "platform/pdf/GAStream.h"
#include "platform/pdf/GException.h"

using QuillonFuzz::check;
namespace Metadata = QuillonCore::PdfMetadata;

namespace {

void readEverything(GADoc& doc) {
    check(doc.GetPageCount() >= 0, "a negative page count");
    std::string value;
    for (const char* key : {"/Producer", "/Creator", "/CreationDate"}) {
        value.clear();
        if (!Metadata::ReadInfoString(doc, key, value))
            check(value.empty(), "a refused read wrote");
    }
    value.clear();
    if (Metadata::ReadXmp(doc, value))
        check(value.size() <= GAStream::kDefaultCap, "XMP larger than the cap");
    else
        check(value.empty(), "a refused XMP read wrote");
    value.clear();
    Metadata::ReadAurelSettings(doc, value);
    doc.TakeWarnings();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        GADoc doc(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.pdf");
        // Each reader on its own: one that fails must not cost the others.
        try {
            readEverything(doc);
        } catch (const GException&) {
        }
        for (auto* read : {&Metadata::ReadXmp, &Metadata::ReadAurelSettings}) {
            std::string value;
            try {
                read(doc, value);
            } catch (const GException&) {
            }
        }
    } catch (const GException&) {
        // A file qpdf cannot open: the one expected failure.
    }
    return 0;
}
