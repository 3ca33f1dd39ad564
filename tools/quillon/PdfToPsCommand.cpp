// quillon pdf2ps IN.pdf OUT.ps [--first N] [--count M]: pages of a PDF as
// PostScript through the pacifier, with progress and Ctrl-C.

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <iostream>

#include "Command.h"
#include "interop/Pacifier.h"
#include "platform/pacify/PDF.h"
#include "platform/velgen/Messages.h"
#include "services/Status.h"

namespace Quillon {

namespace {

void onInterrupt(int) {
    QuillonCore::Status::SetCancelled(true);
}

// Whether a progress line is waiting for its end.
bool sProgressShown = false;

void showProgress(const char* text) {
    std::cerr << "\r" << text << std::flush;
    sProgressShown = true;
}

void endProgress() {
    if (sProgressShown) std::cerr << "\n";
    sProgressShown = false;
}

// The converter's own messages (a damaged page may still convert, drawn
// incompletely): the user must see them.
void showWarning(const char* text) {
    endProgress();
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
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--repair") {
            repair = true;
        } else if (args[i] == "--first" || args[i] == "--count") {
            if (i + 1 >= args.size() ||
                !parsePositive(args[i + 1], args[i] == "--first" ? first : count))
                return usageError(command, args[i] + " needs a whole number from 1" +
                                               (i + 1 < args.size() ? ", not '" + args[i + 1] + "'"
                                                                    : std::string()));
            ++i;
        } else if (args[i].rfind("--", 0) != 0 && files.size() < 2) {
            files.push_back(args[i]);
        } else {
            return usageError(command, "unexpected argument '" + args[i] + "'");
        }
    }
    if (files.size() != 2) return usageError(command, "give IN.pdf and OUT.ps");
    if (first == -1 && count != 1) first = 1;
    PDF_SetRefuseRepairable(repair);
    auto previous = std::signal(SIGINT, onInterrupt);
    QuillonCore::Status::SetCancelled(false);
    int status = kExitSuccess;
    try {
        QuillonCore::Pacifier pacifier(VelSys::FileSpec(files[0]), first, count, 0, showProgress,
                                       showWarning, nullptr, false);
        endProgress();
        if (pacifier.getRepairCode() == 12)
            std::cout << "repaired: text in CFF fonts was converted to outlines\n";
        else if (pacifier.getRepairCode() == 14)
            std::cout << "repaired: JPEG 2000 images were recompressed as JPEG\n";
        if (!publish(pacifier.GetPSFileSpec().GetPathUtf8(), files[1])) {
            std::cerr << "quillon pdf2ps: cannot write " << files[1] << "\n";
            status = kExitFailure;
        }
    } catch (int code) {
        endProgress();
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
     "with the pacifier, showing each page as it is done. Ctrl-C cancels; OUT.ps is\n"
     "written only when the conversion succeeded. When the PDF had to be repaired\n"
     "first (CFF text outlined, JPEG 2000 images recompressed), it says so; --repair\n"
     "makes the converter refuse such pages, so that the repair always runs. The\n"
     "converter's own messages (a damaged page it drew as best it could) are printed\n"
     "as warnings. Exit 1 when it failed (the reason is printed), a page of the\n"
     "range is past the last page, or fewer pages came out than asked; 2 for bad\n"
     "usage (--first and --count take whole numbers from 1).",
     runPdfToPs}};

}  // namespace

}  // namespace Quillon
