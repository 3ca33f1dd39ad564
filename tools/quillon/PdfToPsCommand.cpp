// quillon pdf2ps IN.pdf OUT.ps [--first N] [--count M]: pages of a PDF as
// PostScript through the pacifier, with progress and Ctrl-C.

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <iostream>

#include "ArgumentReader.h"
#include "Command.h"
#include "ProgressLine.h"
#include "interop/Pacifier.h"
#include "platform/pacify/PDF.h"
#include "platform/velgen/Messages.h"
#include "services/Status.h"

namespace Quillon {

namespace {

void onInterrupt(int) {
    QuillonCore::Status::SetCancelled(true);
}

bool parseCount(const std::string& text, int& value) {
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

// The converted file reaches OUT whole or not at all.
bool publish(const std::string& from, const std::string& to) {
    std::error_code error;
    const std::string partial = to + ".partial";
    std::filesystem::copy_file(from, partial, std::filesystem::copy_options::overwrite_existing,
                               error);
    // The pacifier's file is private to this user; OUT gets the usual mode.
    const mode_t mask = umask(0);
    umask(mask);
    if (!error)
        std::filesystem::permissions(partial, static_cast<std::filesystem::perms>(0666 & ~mask),
                                     error);
    if (!error) std::filesystem::rename(partial, to, error);
    if (error) std::filesystem::remove(partial);
    return !error;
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
            if (!parseCount(value, in.current() == "--first" ? first : count))
                return usageError(command, "not a number: '" + value + "'");
        } else if (!in.isOption() && files.size() < 2) {
            files.push_back(in.current());
        } else {
            return usageError(command, in.unexpected());
        }
    }
    if (files.size() != 2) return usageError(command, "give IN.pdf and OUT.ps");
    if (first == -1 && count != 1) first = 1;
    PDF_SetRefuseRepairable(repair);
    auto previous = std::signal(SIGINT, onInterrupt);
    QuillonCore::Status::SetCancelled(false);
    int status = kExitSuccess;
    try {
        QuillonCore::Pacifier pacifier(VelSys::FileSpec(files[0]), first, count, 0,
                                       ProgressLine::Show, nullptr, nullptr, false);
        ProgressLine::Finish();
        if (pacifier.getRepairCode() == 12)
            std::cout << "repaired: text in CFF fonts was converted to outlines\n";
        else if (pacifier.getRepairCode() == 14)
            std::cout << "repaired: JPEG 2000 images were recompressed as JPEG\n";
        if (!publish(pacifier.GetPSFileSpec().GetPathUtf8(), files[1])) {
            std::cerr << "quillon pdf2ps: cannot write " << files[1] << "\n";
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
     "always runs. Exit 1 when it failed (the reason is printed), 2 for bad usage.",
     runPdfToPs}};

}  // namespace

}  // namespace Quillon
