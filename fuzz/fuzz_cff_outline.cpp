// CFF text outlining over arbitrary bytes read as a PDF file: qpdf parses
// them, the outliner rewrites every page's content and the forms it paints,
// and what it writes must be a whole PDF file.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FuzzSupport.h"
#include "interop/OutlineCFFText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = QuillonFuzz::asFile({data, size}, "cff-in.pdf");
    const std::string out = in + ".out.pdf";
    QuillonCore::CFFOutlineReport report;
    const int result =
        QuillonCore::OutlineCFFText(VelSys::FileSpec(in), VelSys::FileSpec(out), -1, -1, &report);
    QuillonFuzz::check(result >= -1 && result <= 1, "result is -1, 0 or 1");
    QuillonFuzz::check(report.outlinedRuns.size() == report.keptRuns.size(), "one count per page");
    if (result == 0) QuillonFuzz::check(!std::filesystem::exists(out), "no output when unchanged");
    if (std::filesystem::exists(out)) {
        std::ifstream written(out, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(written), {}};
        QuillonFuzz::check(bytes.rfind("%PDF-", 0) == 0 && bytes.find("%%EOF") != std::string::npos,
                           "the output is a whole PDF file");
        std::filesystem::remove(out);
    }
    return 0;
}
