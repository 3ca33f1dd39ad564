// quillon pdf2ps IN.pdf OUT.ps [--first N] [--count M]: pages of a PDF as
// PostScript through the pacifier, with progress and Ctrl-C.

#include <csignal>
#include <fstream>
#include <iostream>

#include "ArgumentReader.h"
#include "Command.h"
#include "CommandOutput.h"
#include "ProgressLine.h"
#include "interop/Pacifier.h"
#include "platform/pacify/PDF.h"
#include "platform/velgen/Messages.h"
#include "platform/velsys/OutputFile.h"
#include "services/Status.h"

namespace Quillon {

namespace {

void onInterrupt(int) {
    QuillonCore::Status::SetCancelled(true);
}

// The converter's own messages (a damaged page may still convert, drawn
// incompletely): the user must see them.
void showWarning(const char* text) {
    ProgressLine::Finish();
    std::cerr << "quillon pdf2ps: pdftops: " << text << "\n";
}

// A page number or page count: a whole number from 1.
bool parsePositive(const std::string& text, int& value) {
    try {
        std::size_t used = 0;
        const int n = std::stoi(text, &used);
        if (used != text.size() || n < 1) return false;
        value = n;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The converted file reaches OUT whole or not at all.
bool publish(const std::string& from, VelSys::OutputFile& output, const std::string& to,
             std::string& error) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(output.GetWritePath(), std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    out.close();
    if (!in || !out) {
        error = "cannot write " + to;
        return false;
    }
    return output.Commit(&error);
}

int runPdfToPs(const std::vector<std::string>& args) {
    const Command& command = *CommandRegistry::find("pdf2ps");
    std::vector<std::string> files;
    int first = -1, count = 1;
    bool repair = false;
    ArgumentReader in(args);
    std::string value;
    while (in.next()) {
        if (in.is("--repair")) {
            repair = true;
        } else if (in.option("--first", value) || in.option("--count", value)) {
            if (!parsePositive(value, in.current() == "--first" ? first : count))
                return usageError(
                    command, in.current() + " needs a whole number from 1, not '" + value + "'");
        } else if (!in.isOption() && files.size() < 2) {
            files.push_back(in.current());
        } else {
            return usageError(command, in.unexpected());
        }
    }
    if (files.size() != 2) return usageError(command, "give IN.pdf and OUT.ps");
    if (!outputIsNotAnInput(command, files[1], {files[0]})) return kExitUsage;
    if (first == -1 && count != 1) first = 1;
    // A name that cannot be written is said before the conversion's work.
    VelSys::OutputFile output;
    std::string error;
    if (!output.Begin(files[1], &error)) {
        std::cerr << "quillon pdf2ps: " << error << "\n";
        return kExitFailure;
    }
    PDF_SetRefuseRepairable(repair);
    auto previous = std::signal(SIGINT, onInterrupt);
    QuillonCore::Status::SetCancelled(false);
    int status = kExitSuccess;
    try {
        QuillonCore::Pacifier pacifier(VelSys::FileSpec(files[0]), first, count, 0,
                                       ProgressLine::Show, showWarning, nullptr, false);
        ProgressLine::Finish();
        if (pacifier.getRepairCode() == 12)
            std::cout << "repaired: text in CFF fonts was converted to outlines\n";
        else if (pacifier.getRepairCode() == 14)
            std::cout << "repaired: JPEG 2000 images were recompressed as JPEG\n";
        if (!publish(pacifier.GetPSFileSpec().GetPathUtf8(), output, files[1], error)) {
            std::cerr << "quillon pdf2ps: " << error << "\n";
            status = kExitFailure;
        }
    } catch (int code) {
        ProgressLine::Finish();
        std::cerr << "quillon pdf2ps: conversion failed (code " << code << ")\n";
        status = kExitFailure;
    }
    std::signal(SIGINT, previous);
    return status;
}

const CommandRegistration kPdfToPs{
    {"pdf2ps", "IN.pdf OUT.ps [--first N] [--count M] [--repair]",
     "Convert PDF pages to PostScript",
     "Converts pages of IN.pdf (from 1; all of them without --first) to PostScript\n"
     "with the pacifier, showing each page as it is done when stderr is a terminal.\n"
     "Ctrl-C cancels; OUT.ps is written only when the conversion succeeded. When the\n"
     "PDF had to be repaired first (CFF text outlined, JPEG 2000 images recompressed),\n"
     "it says so; --repair makes the converter refuse such pages, so that the repair\n"
     "always runs. The converter's own messages (a damaged page it drew as best it\n"
     "could) are printed as warnings. Exit 1 when it failed (the reason is printed), a\n"
     "page of the range is past the last page, or fewer pages came out than asked; 2\n"
     "for bad usage (--first and --count take whole numbers from 1).",
     runPdfToPs}};

}  // namespace

}  // namespace Quillon
