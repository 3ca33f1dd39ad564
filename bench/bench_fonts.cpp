// Fonts: loading every glyph (width and outline) of the 35 standard
// PostScript fonts through the disk-font interface into the font cache,
// against FreeType opening the same files and loading and decomposing the
// same glyphs; then cached width and outline lookups against a FreeType load
// of the same glyph.

#include "StandardFonts.h"

namespace {

using QuillonCore::FontCaching;
using QuillonCore::gFontList;
using namespace QuillonBench;

void BM_CacheLoadStandardFonts(benchmark::State& state) {
    std::int64_t glyphs = 0;
    for (auto _ : state) {
        const std::vector<int> fonts = listStandardFonts();
        FontCaching cache;
        loadIntoCache(cache, fonts, glyphs);
    }
    state.SetItemsProcessed(glyphs);
    state.counters["glyphs"] = benchmark::Counter(static_cast<double>(glyphs) / state.iterations());
}
BENCHMARK(BM_CacheLoadStandardFonts)->Unit(benchmark::kMillisecond);

void BM_FreeTypeLoadStandardFonts(benchmark::State& state) {
    const std::vector<FreeTypeFont> files = standardFontFiles();
    FT_Library library;
    FT_Init_FreeType(&library);
    std::int64_t glyphs = 0;
    for (auto _ : state) {
        glyphs += freeTypeLoadAll(library, files);
    }
    FT_Done_FreeType(library);
    state.SetItemsProcessed(glyphs);
    state.counters["glyphs"] = benchmark::Counter(static_cast<double>(glyphs) / state.iterations());
}
BENCHMARK(BM_FreeTypeLoadStandardFonts)->Unit(benchmark::kMillisecond);

// Lookups: the codes 32 to 126 of the first standard font, cached.
struct Cached {
    FontCaching cache;
    int font = -1;
    Cached() {
        const std::vector<int> fonts = listStandardFonts();
        font = fonts.front();
        std::int64_t glyphs = 0;
        loadIntoCache(cache, {font}, glyphs);
    }
};

void BM_CachedWidth(benchmark::State& state) {
    static Cached cached;
    for (auto _ : state)
        for (int code = 32; code < 127; ++code)
            benchmark::DoNotOptimize(
                cached.cache.GetCharacterWidth(cached.font, code, false, false));
    state.SetItemsProcessed(state.iterations() * 95);
}
BENCHMARK(BM_CachedWidth);

void BM_CachedOutline(benchmark::State& state) {
    static Cached cached;
    for (auto _ : state)
        for (int code = 32; code < 127; ++code)
            benchmark::DoNotOptimize(
                cached.cache.OutlineGetAfterGeneration(cached.font, code, true));
    state.SetItemsProcessed(state.iterations() * 95);
}
BENCHMARK(BM_CachedOutline);

// The peer of a lookup: loading the same glyph with FreeType (advance only,
// or with its outline decomposed), the face kept open.
void freeTypeLookups(benchmark::State& state, bool decompose) {
    static Cached cached;
    const std::string name = gFontList.FindFont(cached.font)->GetName();
    FreeTypeFont file;
    for (const FreeTypeFont& f : standardFontFiles())
        if (f.file.find(name) != std::string::npos) file = f;
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    if (FT_New_Face(library, file.file.c_str(), 0, &face) != 0) {
        state.SkipWithError("FreeType cannot open the font");
        FT_Done_FreeType(library);
        return;
    }
    if (!file.afm.empty()) FT_Attach_File(face, file.afm.c_str());
    selectBuiltInEncoding(face);
    std::vector<FT_UInt> indices;
    for (FT_ULong code = 32; code < 127; ++code) indices.push_back(FT_Get_Char_Index(face, code));
    for (auto _ : state) {
        for (FT_UInt index : indices) {
            Points points;
            benchmark::DoNotOptimize(loadGlyph(face, index, decompose, points));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(indices.size()));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

void BM_FreeTypeWidthLoad(benchmark::State& state) {
    freeTypeLookups(state, false);
}
BENCHMARK(BM_FreeTypeWidthLoad);

void BM_FreeTypeOutlineLoad(benchmark::State& state) {
    freeTypeLookups(state, true);
}
BENCHMARK(BM_FreeTypeOutlineLoad);

}  // namespace
