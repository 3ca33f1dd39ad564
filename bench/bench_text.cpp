// The text box filler: scan lines per second over one closed contour of
// 1000 edges (a star of 500 spikes), every line from its top to its bottom.
// The peer is the plain method without an active edge list: every line
// intersects every edge and sorts the crossings.
//
// The text engine: 1 MB of generated English prose with discretionary
// hyphens, in 12 pt NimbusRoman-Regular (fonts-urw-base35), laid out to the
// end in a justified column and in a circle; characters per second. The
// circle's figure is set against the column's as a ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fonts/DiskFontList.h"
#include "fonts/FontCaching.h"
#include "fonts/FontRegistry.h"
#include "fonts/FreeTypeDiskFontInterface.h"
#include "platform/veldb/Path.h"
#include "platform/veldb/Text.h"
#include "platform/veldb/textyp.h"
#include "text/Filler.h"
#include "text/TextEngine.h"

namespace {

constexpr int kSpikes = 500;
constexpr int kOuter = 10000;
constexpr int kInner = 6000;

struct VH {
    int v;
    int h;
};

std::vector<VH> StarPoints() {
    std::vector<VH> points;
    for (int i = 0; i < 2 * kSpikes; ++i) {
        const double angle = M_PI * i / kSpikes;
        const double radius = i % 2 ? kInner : kOuter;
        points.push_back({static_cast<int>(std::lround(radius * std::sin(angle))),
                          static_cast<int>(std::lround(radius * std::cos(angle)))});
    }
    return points;
}

VelDB::Path* Star(const std::vector<VH>& points) {
    VelDB::Path* path = VelDB::patbeg();
    for (const VH& p : points) VelDB::patlin(path, p.v, p.h);
    VelDB::patendclo(path);
    return path;
}

void BM_FillerStar(benchmark::State& state) {
    const auto points = StarPoints();
    VelDB::ObjectPtr<VelDB::Path> star(Star(points));
    const int top = star->getBoundingBox().lowX;
    const int bottom = star->getBoundingBox().highX;
    std::int64_t lines = 0;
    std::int64_t edges = 0;
    for (auto _ : state) {
        VelDB::PathSegment* contour = star.get();
        QuillonCore::Filler::FillContours(
            top,
            [&contour, top](QuillonCore::envstr&, VelDB::PathSegment** path, int* v) {
                *path = contour;
                *v = contour ? top : QuillonCore::envstr::kNoMoreContours;
                contour = nullptr;
            },
            [&lines, &edges, line = top, bottom](QuillonCore::envstr& filler, int) mutable {
                edges += filler.ActiveEdgeCount();
                ++lines;
                return ++line > bottom ? QuillonCore::Filler::kLastLine + 1 : line;
            });
    }
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    state.counters["edges/line"] = static_cast<double>(edges) / static_cast<double>(lines);
}

void BM_PeerEveryEdgeEveryLine(benchmark::State& state) {
    const auto points = StarPoints();
    int top = points[0].v, bottom = points[0].v;
    for (const VH& p : points) top = std::min(top, p.v), bottom = std::max(bottom, p.v);
    std::vector<int> crossings;
    std::int64_t lines = 0;
    for (auto _ : state) {
        for (int v = top; v <= bottom; ++v, ++lines) {
            crossings.clear();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const VH& a = points[i];
                const VH& b = points[(i + 1) % points.size()];
                if ((a.v <= v) == (b.v <= v)) continue;
                const std::int64_t dh = std::int64_t{b.h} - a.h;
                crossings.push_back(static_cast<int>(a.h + dh * (v - a.v) / (b.v - a.v)));
            }
            std::sort(crossings.begin(), crossings.end());
            benchmark::DoNotOptimize(crossings.data());
        }
    }
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}

// Deterministic prose: words from a fixed list picked by a linear
// congruential generator, a discretionary hyphen in the middle of words of
// seven letters or more, sentences of 6 to 20 words, paragraphs of 8
// sentences.
std::vector<unsigned char> Prose(std::size_t bytes) {
    static const char* const kWords[] = {
        "the", "of", "and", "to", "in", "a", "is", "that", "for", "it", "as", "was", "with", "be",
        "by", "on", "not", "he", "this", "are", "or", "his", "from", "at", "which", "but", "have",
        "an", "had", "they", "you", "were", "their", "one", "all", "we", "can", "her", "has",
        "there", "been", "if", "more", "when", "will", "would", "who", "so", "no", "printing",
        "packaging", "language", "structure", "calculation", "beautiful", "paragraph", "government",
        "development", "important", "character", "different", "following", "something", "together",
        "typesetting", "justification", "measurement", "understanding", "information", "letters"};
    std::vector<unsigned char> out;
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    int sentence = 0;
    while (out.size() < bytes) {
        const int words = 6 + static_cast<int>(next(15));
        for (int w = 0; w < words; ++w) {
            const std::string word = kWords[next(sizeof kWords / sizeof *kWords)];
            for (std::size_t i = 0; i < word.size(); ++i) {
                if (word.size() >= 7 && i == word.size() / 2) out.push_back(QuillonCore::kTextDiscretionaryHyphen);
                out.push_back(static_cast<unsigned char>(w == 0 && i == 0 ? word[i] - 32 : word[i]));
            }
            out.push_back(w + 1 == words ? '.' : ' ');
        }
        out.push_back(++sentence % 8 == 0 ? QuillonCore::kTextParagraphEnd : int(' '));
    }
    out.resize(bytes);
    out.push_back(QuillonCore::kTextEnd);
    return out;
}

class EngineFixture {
  public:
    EngineFixture() {
        using namespace QuillonCore;
        SetPSGetDiskFontInterface(&FreeTypeDiskFontInterface::Instance());
        gFontList.ResetFontFolders(false);
        ResetFontList();
        gFontList.setPsDefaults(true);
        LoadAllFonts(0x04);
        font = FontNameToNumber("NimbusRoman-Regular", false, nullptr);
        text.AddParameterValue(kParFont, font);
        text.AddParameterValue(kParSize, 1200);  // 12 pt at 7200 units per inch
        text.AddParameterValue(kParAlignment, 3);
        const auto prose = Prose(1 << 20);
        characters = prose.size() - 1;
        text.AddCharacters(prose.data(), prose.size());
    }

    // Lays the text out once, asking each item's position; returns how many
    // items of the stream were laid out (all of them unless a shape is full).
    std::int64_t Run(VelDB::Path* path) {
        texcalini(cache, &text, path);
        for (int kind = texcalnex(cache); kind != QuillonCore::kTextEnd; kind = texcalnex(cache)) {
            int v, h;
            texcalvh(&v, &h);
            benchmark::DoNotOptimize(v + h);
        }
        const std::int64_t laidOut = texcalpos();
        texcalexi();
        return laidOut;
    }

    QuillonCore::FontCaching cache;
    VelDB::textyp text;
    int font = -1;
    std::size_t characters = 0;
};

void RunEngine(benchmark::State& state, VelDB::Path* shape, EngineFixture& fixture) {
    if (fixture.font == -1) {
        state.SkipWithError("fonts-urw-base35 is needed");
        return;
    }
    std::int64_t items = 0;
    for (auto _ : state) items = fixture.Run(shape);
    state.counters["chars/s"] = benchmark::Counter(
        static_cast<double>(fixture.characters) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    state.counters["laid out"] = static_cast<double>(items);
}

void BM_EngineJustifiedColumn(benchmark::State& state) {
    EngineFixture fixture;
    fixture.text.boxWidth = 3 * 7200;  // a 3-inch column
    RunEngine(state, nullptr, fixture);
}

void BM_EngineCircle(benchmark::State& state) {
    EngineFixture fixture;
    // Large enough for the whole text: each paragraph starts a new line.
    constexpr int kRadius = 2000000;
    VelDB::ObjectPtr<VelDB::Path> circle(VelDB::patbeg());
    for (int i = 0; i < 360; ++i) {
        const double t = i * 2 * M_PI / 360;
        VelDB::patlin(circle.get(), static_cast<int>(std::lround(kRadius + kRadius * std::sin(t))),
                      static_cast<int>(std::lround(kRadius + kRadius * std::cos(t))));
    }
    VelDB::patendclo(circle.get());
    VelDB::flaset(circle.get(), VelDB::kFlagTextInShape);
    RunEngine(state, circle.get(), fixture);
}

}  // namespace

BENCHMARK(BM_EngineJustifiedColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineCircle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillerStar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerEveryEdgeEveryLine)->Unit(benchmark::kMillisecond);
