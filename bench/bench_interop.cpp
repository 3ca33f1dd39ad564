// Interop: CFF text outlining of a 36-page text-heavy PDF, reported with the
// output's size against the input's; the peer is qpdf rewriting the same
// file unchanged (open, decode the page content, save), the floor under any
// rewrite of it. And the same PDF to PostScript through the pacifier against
// running pdftops directly on it (the pacifier adds the range check and the
// streaming through its callbacks).

#include <benchmark/benchmark.h>
#include <qpdf/Pl_Discard.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

#include "InteropBenchFiles.h"
#include "interop/OutlineCFFText.h"
#include "interop/Pacifier.h"

extern char** environ;

namespace {

void BM_OutlineCFF(benchmark::State& state) {
    const std::string in = InteropBench::textHeavyPdf();
    const std::string out = in + ".outlined.pdf";
    int runs = 0;
    for (auto _ : state) {
        QuillonCore::CFFOutlineReport report;
        if (QuillonCore::OutlineCFFText(VelSys::FileSpec(in), VelSys::FileSpec(out), -1, -1,
                                        &report) != 1)
            state.SkipWithError("outlining failed");
        runs = 0;
        for (int n : report.outlinedRuns) runs += n;
    }
    const double inSize = static_cast<double>(std::filesystem::file_size(in));
    const double outSize = static_cast<double>(std::filesystem::file_size(out));
    state.counters["runs"] = runs;
    state.counters["in_bytes"] = inSize;
    state.counters["out_bytes"] = outSize;
    state.counters["size_ratio"] = outSize / inSize;
}
BENCHMARK(BM_OutlineCFF)->Unit(benchmark::kMillisecond);

void BM_QpdfRewritePeer(benchmark::State& state) {
    const std::string in = InteropBench::textHeavyPdf();
    const std::string out = in + ".rewritten.pdf";
    for (auto _ : state) {
        QPDF pdf;
        pdf.processFile(in.c_str());
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            Pl_Discard discard;
            page.pipeContents(&discard);
        }
        QPDFWriter writer(pdf, out.c_str());
        writer.write();
    }
    state.counters["out_bytes"] = static_cast<double>(std::filesystem::file_size(out));
}
BENCHMARK(BM_QpdfRewritePeer)->Unit(benchmark::kMillisecond);

void BM_PdfToPs(benchmark::State& state) {
    const std::string in = InteropBench::textHeavyPdf();
    double bytes = 0;
    for (auto _ : state) {
        try {
            QuillonCore::Pacifier pacifier(VelSys::FileSpec(in), -1, 1, 0, nullptr, nullptr,
                                           nullptr, false);
            bytes = static_cast<double>(
                std::filesystem::file_size(pacifier.GetPSFileSpec().GetPathUtf8()));
        } catch (int code) {
            state.SkipWithError("the pacifier failed");
        }
    }
    state.counters["ps_bytes"] = bytes;
}
BENCHMARK(BM_PdfToPs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PdftopsPeer(benchmark::State& state) {
    const std::string in = InteropBench::textHeavyPdf();
    const std::string out = in + ".peer.ps";
    for (auto _ : state) {
        const char* argv[] = {"pdftops", "-level3", in.c_str(), out.c_str(), nullptr};
        pid_t child = 0;
        int status = 0;
        if (posix_spawnp(&child, "pdftops", nullptr, nullptr, const_cast<char**>(argv), environ) !=
                0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("pdftops failed");
    }
    state.counters["ps_bytes"] = static_cast<double>(std::filesystem::file_size(out));
}
BENCHMARK(BM_PdftopsPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
