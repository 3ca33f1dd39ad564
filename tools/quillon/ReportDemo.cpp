// Demo step: a preflight report of the bundled sample images, as PDF and as
// plain text.

#include <filesystem>
#include <ostream>

#include "Demo.h"
#include "ImageFacts.h"
#include "PreflightReport.h"

namespace Quillon {

namespace {

bool runReportDemo(DemoContext& context) {
    const char* samples[] = {"tiff/cmyk8-extra2-inknames-none-II.tif",
                             "tiff/ps-cmyk-spots-paths-clip.tif", "jpeg-testorig.jpg",
                             "jpeg-cmyk.jpg", "jpeg-gray.jpg"};
    std::vector<ImageFacts> images;
    for (const char* sample : samples) {
        ImageFacts facts;
        std::string error;
        if (!CollectImageFacts((context.samplesFolder / sample).string(), facts, error)) {
            context.out << "   " << sample << ": " << error << "\n";
            return false;
        }
        images.push_back(std::move(facts));
    }
    for (const char* name : {"preflight-report.pdf", "preflight-report.txt"}) {
        const std::filesystem::path out = context.outputFolder / name;
        int pages = 0;
        if (!WritePreflightReport(images, "Preflight report of the samples", out.string(), pages)) {
            context.out << "   cannot write " << name << "\n";
            return false;
        }
        context.out << "   " << images.size() << " images -> " << name << " (" << pages
                    << " pages, " << std::filesystem::file_size(out) << " bytes)\n";
    }
    return true;
}

const DemoStepRegistration kReportDemo{
    {"80-report", "Reports: a preflight report of the sample images as PDF and as text",
     runReportDemo}};

}  // namespace

}  // namespace Quillon
