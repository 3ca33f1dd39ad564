#include "ProgressLine.h"

#include <unistd.h>

#include <cstdio>

namespace Quillon {

bool ProgressLine::sShown = false;

void ProgressLine::Show(const char* text) {
    if (!text || isatty(STDERR_FILENO) != 1) return;
    std::fprintf(stderr, "\r%s\033[K", text);
    std::fflush(stderr);
    sShown = true;
}

void ProgressLine::Finish() {
    if (!sShown) return;
    std::fputc('\n', stderr);
    std::fflush(stderr);
    sShown = false;
}

}  // namespace Quillon
