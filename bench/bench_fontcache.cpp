// The font-cache section: writing and reading a section that holds every
// glyph (width and outline) of the 35 standard PostScript fonts, against
// FreeType loading the same glyphs from the font files (what a job would do
// without the section).

#include "StandardFonts.h"
#include "fonts/GhostFont.h"
#include "platform/velsys/fil.h"

namespace {

using namespace QuillonBench;

// Every glyph of the standard fonts cached and marked used, and the section
// written from it.
struct Section {
    FontCaching cache;
    std::int64_t glyphs = 0;
    std::vector<unsigned char> bytes;
    Section() {
        const std::vector<int> fonts = listStandardFonts();
        QuillonCore::LoadAllFonts(0x04);  // registered: only named fonts are written
        loadIntoCache(cache, fonts, glyphs);
        for (int font : fonts) cache.SetUsedFlags(font);
        bytes = write(cache);
    }
    static std::vector<unsigned char> write(FontCaching& cache) {
        VelSys::fil file;
        file.createMemory();
        cache.fontCacheUnicodeWrite(&file);
        return file.contents();
    }
};

Section& section() {
    static Section s;
    return s;
}

void BM_FontCacheSectionWrite(benchmark::State& state) {
    Section& s = section();
    for (auto _ : state) benchmark::DoNotOptimize(Section::write(s.cache).size());
    state.SetItemsProcessed(state.iterations() * s.glyphs);
    state.counters["bytes"] = static_cast<double>(s.bytes.size());
}
BENCHMARK(BM_FontCacheSectionWrite)->Unit(benchmark::kMillisecond);

// Read as on a machine without the fonts: an empty registry, every font
// becomes a ghost font.
void BM_FontCacheSectionRead(benchmark::State& state) {
    Section& s = section();
    for (auto _ : state) {
        QuillonCore::ResetFontList();
        QuillonCore::LoadAllFonts(0);
        QuillonCore::GhostFont::setNextGhostNumber(QuillonCore::kFirstGhostFontNumber);
        VelSys::fil file;
        file.openMemory(s.bytes);
        FontCaching cache;
        if (!cache.fontCacheUnicodeRead(&file, 10, true)) state.SkipWithError("damaged section");
        benchmark::DoNotOptimize(cache.Caches().size());
    }
    state.SetItemsProcessed(state.iterations() * s.glyphs);
}
BENCHMARK(BM_FontCacheSectionRead)->Unit(benchmark::kMillisecond);

void BM_FreeTypeLoadSameGlyphs(benchmark::State& state) {
    const std::vector<FreeTypeFont> files = standardFontFiles();
    FT_Library library;
    FT_Init_FreeType(&library);
    std::int64_t glyphs = 0;
    for (auto _ : state) glyphs += freeTypeLoadAll(library, files);
    FT_Done_FreeType(library);
    state.SetItemsProcessed(glyphs);
}
BENCHMARK(BM_FreeTypeLoadSameGlyphs)->Unit(benchmark::kMillisecond);

}  // namespace
