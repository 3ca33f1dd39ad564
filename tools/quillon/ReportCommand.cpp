// quillon report IMAGE… -o OUT.pdf|OUT.txt [--title TEXT] [--json]: a
// preflight report of placed images.

#include <iostream>
#include <nlohmann/json.hpp>

#include "ArgumentReader.h"
#include "Command.h"
#include "CommandOutput.h"
#include "ImageFacts.h"
#include "PreflightReport.h"
#include "platform/velsys/DisplayPath.h"

namespace Quillon {

namespace {

int runReport(const std::vector<std::string>& args) {
    const Command& command = *CommandRegistry::find("report");
    std::vector<std::string> inputs;
    std::string out, title = "Preflight report";
    bool asJson = false;
    ArgumentReader in(args);
    while (in.next()) {
        if (in.is("-o") || in.is("--title")) {
            std::string& target = in.is("-o") ? out : title;
            if (!in.value(target)) return usageError(command, in.current() + " needs a value");
        } else if (in.is("--json")) {
            asJson = true;
        } else if (in.isOption()) {
            return usageError(command, in.unexpected());
        } else {
            inputs.push_back(in.current());
        }
    }
    if (inputs.empty()) return usageError(command, "no image given");
    if (out.empty() && !asJson) return usageError(command, "no output file given (-o)");
    if (!out.empty() && !outputIsNotAnInput(command, out, inputs)) return kExitUsage;
    std::vector<ImageFacts> images;
    int status = kExitSuccess;
    for (const std::string& path : inputs) {
        ImageFacts facts;
        std::string error;
        if (!CollectImageFacts(path, facts, error)) {
            std::cerr << "quillon report: " << VelSys::DisplayPath(path) << ": " << error << "\n";
            status = kExitFailure;
            continue;
        }
        if (!facts.readable || facts.damaged) status = kExitFailure;
        images.push_back(std::move(facts));
    }
    if (asJson) {
        nlohmann::json list = nlohmann::json::array();
        for (const ImageFacts& facts : images) list.push_back(facts.ToJson());
        std::cout << list.dump(2) << "\n";
    }
    if (!out.empty()) {
        int pages = 0;
        if (!WritePreflightReport(images, title, out, pages)) {
            std::cerr << "quillon report: cannot write " << VelSys::DisplayPath(out) << "\n";
            return kExitFailure;
        }
        if (!asJson)
            std::cout << "wrote " << VelSys::DisplayPath(out) << ": " << images.size()
                      << " images, " << pages << " pages\n";
    }
    return status;
}

const CommandRegistration kReport{
    {"report", "IMAGE... -o OUT.pdf|OUT.txt [--title TEXT] [--json]",
     "Write a preflight report of images",
     "One section per image: a thumbnail (PDF only), file type, size in pixels and at its\n"
     "resolution, resolution, colour model, bit depth, compression, ICC profile length,\n"
     "clipping path name, and one row per separation (with a patch of its CMYK\n"
     "equivalent) or extra channel. OUT.txt gives plain text, anything else PDF; long\n"
     "reports run over pages with page numbers. --json prints the same facts.\n"
     "Exit 1 when an image cannot be read or is damaged (its data corrupt or cut short:\n"
     "the report still shows it, marked), or the report cannot be written.",
     runReport}};

}  // namespace

}  // namespace Quillon
