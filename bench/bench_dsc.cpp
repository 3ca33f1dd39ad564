// The structuring-comments scanner over a 50 MB EPS file in memory: the
// header scan that stops early, and full scans of image data that is declared
// (%%BeginBinary, skipped by count) or not (binary bytes read as lines of
// code). The peer is the least any line scanner does: memchr for every line
// end of the same bytes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "interop/PSCommentsCollector.h"

namespace {

constexpr std::size_t kImageBytes = 50u << 20;

std::string header(bool trailer) {
    std::string text =
        "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 2000 2000\n%%Creator: bench\n"
        "%%DocumentData: Binary\n";
    if (trailer) text += "%%DocumentProcessColors: (atend)\n";
    return text +
           "%%EndComments\n%%BeginProlog\n%%EndProlog\n%%Page: 1 1\n"
           "gsave 2000 2000 scale\n";
}

std::string imageBytes() {
    std::string bytes(kImageBytes, 0);
    std::mt19937 random(7);
    for (char& c : bytes) c = char(random());
    return bytes;
}

// Image data behind %%BeginBinary, or (declared false) as it stands.
const std::string& epsFile(bool declared) {
    static const std::string image = imageBytes();
    static const std::string files[2] = {
        header(true) + image +
            "\ngrestore showpage\n%%Trailer\n%%DocumentProcessColors: Cyan\n%%EOF\n",
        header(true) + "%%BeginBinary: " + std::to_string(image.size()) + "\n" + image +
            "\n%%EndBinary\ngrestore showpage\n%%Trailer\n%%DocumentProcessColors: Cyan\n%%EOF\n"};
    return files[declared];
}

void scan(benchmark::State& state, const std::string& file, bool stopEarly) {
    const auto* data = reinterpret_cast<const unsigned char*>(file.data());
    std::size_t scanned = 0;
    for (auto _ : state) {
        QuillonCore::PSCommentsCollector parser(data, file.size());
        benchmark::DoNotOptimize(parser.Parse(stopEarly));
        scanned += parser.StoppedAt();
    }
    state.SetBytesProcessed(std::int64_t(scanned));
}

void BM_HeaderScan(benchmark::State& state) {
    static const std::string file = header(false) + epsFile(false).substr(header(true).size());
    scan(state, file, true);
    // Throughput over the whole file, as a host sees it: the rest is never read.
    state.SetBytesProcessed(std::int64_t(state.iterations() * file.size()));
}

void BM_FullScanUndeclaredData(benchmark::State& state) {
    scan(state, epsFile(false), false);
}

void BM_FullScanDeclaredData(benchmark::State& state) {
    scan(state, epsFile(true), false);
    state.SetBytesProcessed(std::int64_t(state.iterations() * epsFile(true).size()));
}

void BM_PeerLineEnds(benchmark::State& state) {
    const std::string& file = epsFile(false);
    for (auto _ : state) {
        std::size_t lines = 0;
        for (const char *p = file.data(), *end = p + file.size(); p < end; ++lines) {
            const void* lf = std::memchr(p, '\n', std::size_t(end - p));
            p = lf ? static_cast<const char*>(lf) + 1 : end;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * file.size()));
}

}  // namespace

BENCHMARK(BM_HeaderScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScanUndeclaredData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScanDeclaredData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerLineEnds)->Unit(benchmark::kMillisecond);
