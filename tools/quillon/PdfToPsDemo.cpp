// Demo step: a PDF the demo writes (a report of one sample image) converted
// to PostScript by the pacifier.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "Demo.h"
#include "ImageFacts.h"
#include "PreflightReport.h"
#include "interop/Pacifier.h"

namespace Quillon {

namespace {

int pagesIn(const std::filesystem::path& ps) {
    std::ifstream in(ps, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    int pages = 0;
    for (auto at = text.find("%%Page: "); at != std::string::npos;
         at = text.find("%%Page: ", at + 1))
        ++pages;
    return pages;
}

bool runPdfToPsDemo(DemoContext& context) {
    ImageFacts facts;
    std::string error;
    if (!CollectImageFacts((context.samplesFolder / "jpeg-testorig.jpg").string(), facts, error)) {
        context.out << "   jpeg-testorig.jpg: " << error << "\n";
        return false;
    }
    const std::filesystem::path pdf = context.outputFolder / "pdf2ps-source.pdf";
    const std::filesystem::path ps = context.outputFolder / "pdf2ps-source.ps";
    int pages = 0;
    if (!WritePreflightReport({facts}, "A page for PostScript", pdf.string(), pages)) {
        context.out << "   cannot write " << pdf.filename().string() << "\n";
        return false;
    }
    try {
        QuillonCore::Pacifier pacifier(VelSys::FileSpec(pdf.string()), -1, 1, 0, nullptr, nullptr,
                                       nullptr, false);
        std::error_code copied;
        std::filesystem::copy_file(pacifier.GetPSFileSpec().GetPathUtf8(), ps,
                                   std::filesystem::copy_options::overwrite_existing, copied);
        if (copied) {
            context.out << "   cannot write " << ps.filename().string() << "\n";
            return false;
        }
    } catch (int code) {
        context.out << "   the conversion failed (code " << code << ")\n";
        return false;
    }
    context.out << "   " << pdf.filename().string() << " (" << pages << " page) -> "
                << ps.filename().string() << " (" << pagesIn(ps) << " PostScript page, "
                << std::filesystem::file_size(ps) << " bytes)\n";
    return pagesIn(ps) == pages;
}

const DemoStepRegistration kPdfToPsDemo{
    {"81-pdf2ps", "PDF to PostScript: a report page converted by the pacifier", runPdfToPsDemo}};

}  // namespace

}  // namespace Quillon
