// quillon pdfinfo FILE [--json]: the facts the editor reads from a PDF file.

#include <qpdf/QPDFObjectHandle.hh>

#include <iostream>
#include <nlohmann/json.hpp>

#include "Command.h"
#include "interop/VelPDF.h"
#include "platform/pdf/GADoc.h"
#include "platform/pdf/GException.h"
#include "platform/velsys/DisplayPath.h"

namespace Quillon {

namespace {

using nlohmann::json;

// The framework runs for the length of the command.
struct PdfLibrary {
    PdfLibrary() { VelPDF::CalderPDFLibInitialize("quillon", "QUIL", QUILLON_VERSION); }
    ~PdfLibrary() { VelPDF::CalderPDFLibFinalize(); }
};

// A PDF text string (PDFDocEncoding, or UTF-16 with its byte-order mark) as UTF-8.
std::string text(const std::string& raw) {
    return QPDFObjectHandle::newString(raw).getUTF8Value();
}

json textOrNull(bool found, const std::string& raw) {
    return found ? json(text(raw)) : json(nullptr);
}

json describe(const VelSys::FileSpec& file, int pages) {
    std::string creator, created, producer, xmp, settings;
    bool hasCreator = false, hasCreated = false;
    // The reader leaves absent values untouched: a marker byte tells them apart.
    const std::string absent(1, '\0');
    creator = created = absent;
    VelPDF::getCreatorAndCreationDate(file, creator, created);
    hasCreator = creator != absent;
    hasCreated = created != absent;
    const bool hasProducer = VelPDF::getProducer(file, producer);
    const bool hasXmp = VelPDF::getMetadata(file, xmp);
    const bool hasSettings = VelPDF::GetAurelSettings(file, settings);
    return {{"file", VelSys::DisplayPath(file.GetPathUtf8())},
            {"pages", pages},
            {"creator", textOrNull(hasCreator, creator)},
            {"creation_date", textOrNull(hasCreated, created)},
            {"producer", textOrNull(hasProducer, producer)},
            {"xmp_length", hasXmp ? json(xmp.size()) : json(nullptr)},
            {"colour_settings", textOrNull(hasSettings, settings)}};
}

void printText(const json& info) {
    for (const auto& [key, value] : info.items()) {
        std::cout << key << ": "
                  << (value.is_string() ? VelSys::PrintableText(value.get<std::string>())
                      : value.is_null() ? "-"
                                        : value.dump())
                  << "\n";
    }
}

int runPdfInfo(const std::vector<std::string>& args) {
    const Command& command = *CommandRegistry::find("pdfinfo");
    const FileAndJson arguments = readFileAndJson(args);
    if (!arguments.problem.empty()) return usageError(command, arguments.problem);
    const std::string& path = arguments.path;
    const bool asJson = arguments.json;
    PdfLibrary library;
    const VelSys::FileSpec file(path);
    int pages = 0;
    // Opened once here for the page count and a clear error; the readers
    // themselves only say whether they found their value.
    try {
        pages = GADoc(VelPDF::FileSpecToGPathName(file)).GetPageCount();
    } catch (const GException& e) {
        std::cerr << "quillon pdfinfo: " << e.GetDescription() << "\n";
        return kExitFailure;
    }
    const json info = describe(file, pages);
    if (asJson)
        std::cout << info.dump(2) << "\n";
    else
        printText(info);
    return kExitSuccess;
}

const CommandRegistration kPdfInfo{
    {"pdfinfo", "FILE [--json]", "Describe a PDF file's metadata",
     "Prints the page count and what the editor reads from a PDF: the Info\n"
     "dictionary's creator, creation date and producer (as UTF-8), the length of\n"
     "the XMP metadata stream, and the colour settings kept in the catalog; '-'\n"
     "for a value the file does not have. --json prints the same as one JSON\n"
     "object (null for absent values). Exit 1 when the file is missing, damaged\n"
     "beyond repair or encrypted with a password.",
     runPdfInfo}};

}  // namespace

}  // namespace Quillon
