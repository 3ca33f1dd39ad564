#pragma once
// One run of poppler's pdftops as a child process (no shell): PostScript read
// from its standard output in chunks, its standard error kept (first 4 KiB).
// The poll callback is called at least every 100 ms; returning false kills
// the child, as does the time limit. The input is passed so that pdftops can
// never take it for an option (a relative name gets "./" before it).

#include <functional>
#include <string>
#include <string_view>

namespace PacifyComponent {

class PdfToPsProcess {
  public:
    enum class End { kExited, kStopped, kTimedOut, kNotStarted, kCrashed, kNotFound };
    struct Result {
        End end = End::kNotStarted;
        int exitCode = -1;
        std::string errors;  // the child's standard error
    };

    // The pdftops that runs: the first one on PATH (its absolute folders
    // only), looked up once per process; empty when there is none.
    static const std::string& Program();

    // chunk: bytes of PostScript; false stops the run. poll: false stops it.
    static Result Run(const std::string& input, int firstPage, int lastPage, int timeLimitSeconds,
                      const std::function<bool(std::string_view chunk)>& chunk,
                      const std::function<bool()>& poll);
};

}  // namespace PacifyComponent
