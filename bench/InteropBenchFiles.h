#pragma once
// The PDF the interop benchmarks share: 36 pages of prose set by
// Ghostscript's pdfwrite in three embedded (Type1C) fonts, about 60 lines a
// page, made once per process in the temporary folder.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace InteropBench {

inline std::string textHeavyPdf() {
    static const std::string pdf = [] {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("quillon-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::string ps = (folder / "prose.ps").string();
        const std::string out = (folder / "prose.pdf").string();
        std::ofstream text(ps);
        text << "%!PS\n";
        const char* fonts[] = {"Times-Roman", "Helvetica", "Courier"};
        const char* words[] = {"quick", "brown", "fox", "jumps", "over", "the", "lazy", "dog",
                               "while", "printers", "label", "packaging", "with", "care"};
        unsigned seed = 1;
        for (int page = 0; page < 36; ++page) {
            for (int line = 0; line < 60; ++line) {
                text << "/" << fonts[(page + line) % 3] << " findfont 10 scalefont setfont 50 "
                     << 780 - line * 12 << " moveto (";
                for (int w = 0; w < 12; ++w) {
                    seed = seed * 1103515245u + 12345u;
                    text << words[(seed >> 16) % 14] << ' ';
                }
                text << ") show\n";
            }
            text << "showpage\n";
        }
        text.close();
        const std::string command = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite "
                                    "-dPDFSETTINGS=/prepress -sOutputFile='" +
                                    out + "' '" + ps + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) std::abort();
        return out;
    }();
    return pdf;
}

}  // namespace InteropBench
