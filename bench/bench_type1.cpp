// Type 1 export: 200 glyphs of a standard font (NimbusSans-Regular, warm
// font cache) exported and written as PFB and PFA, against FreeType opening
// the source font file and decomposing the same 200 glyphs. The counters give
// the sizes written against the source file's size.

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fonts/DiskFontList.h"
#include "fonts/FontCaching.h"
#include "fonts/FontRegistry.h"
#include "fonts/FreeTypeDiskFontInterface.h"
#include "fonts/MacRomanTable.h"
#include "fonts/Type1FontExport.h"
#include "platform/type1/Type1Font.h"

namespace {

constexpr int kGlyphs = 200;
const char* const kSource = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";

// Both benchmarks share one font setup through setup(), so the font loading and cache warming
// happen outside the timed loops.
struct Setup {
    QuillonCore::FontCaching cache;
    int font = -1;
    // The used array has one flag per 8-bit code and tells CreateType1Font which glyphs to export.
    bool used[256] = {};
    std::vector<unsigned> unicodes;  // of the used codes, for FreeType

    Setup() {
        QuillonCore::SetPSGetDiskFontInterface(&QuillonCore::FreeTypeDiskFontInterface::Instance());
        QuillonCore::gFontList.ResetFontFolders(false);
        QuillonCore::ResetFontList();
        QuillonCore::gFontList.setPsDefaults(true);
        QuillonCore::LoadAllFonts(0x04);
        font = FontNameToNumber("NimbusSans-Regular", false, nullptr);
        // Codes 33 to 255 are scanned, skipping those with a negative width, until 200 are found;
        // the glyphs counter may therefore report fewer.
        for (int code = 33; code < 256 && static_cast<int>(unicodes.size()) < kGlyphs; ++code) {
            if (cache.GetCharacterWidth(font, code, true, false) < 0) continue;
            used[code] = true;
            // Unicode values are stored so that FreeType can look up the same glyphs through its
            // Unicode charmap.
            unicodes.push_back(QuillonCore::MacRomanToUnicode(static_cast<unsigned char>(code)));
            // Generating each outline here keeps outline generation out of the export timing.
            cache.OutlineGetAfterGeneration(font, code, true);  // warm
        }
    }
};

Setup& setup() {
    // A function-local static is built on the first call only, with thread-safe initialisation.
    static Setup s;
    return s;
}

void BM_Type1Export(benchmark::State& state) {
    Setup& s = setup();
    // Argument 1 selects PFB and 0 selects PFA; both are registered below.
    const auto format =
        state.range(0) ? Fonts::Type1Font::Format::PFB : Fonts::Type1Font::Format::PFA;
    std::size_t size = 0;
    for (auto _ : state) {
        std::unique_ptr<Fonts::Type1Font> font(
            QuillonCore::CreateType1Font(s.cache, s.font, s.used, false, false));
        const auto program = font->program(format);
        // The size recorded is that of the last iteration's program.
        size = program.size();
        benchmark::DoNotOptimize(program.data());
    }
    // std::filesystem::file_size throws if the source font is absent.
    const auto source = std::filesystem::file_size(kSource);
    state.counters["glyphs"] = static_cast<double>(s.unicodes.size());
    state.counters["bytes"] = static_cast<double>(size);
    state.counters["source_bytes"] = static_cast<double>(source);
    // For example, a 30000-byte program from a 60000-byte source gives 0.5.
    state.counters["size_ratio"] = static_cast<double>(size) / static_cast<double>(source);
}
BENCHMARK(BM_Type1Export)->ArgName("pfb")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

int moveTo(const FT_Vector*, void* n) {
    // The callbacks count segments and return 0, which lets FreeType continue decomposing.
    return ++*static_cast<int*>(n), 0;
}
int lineTo(const FT_Vector*, void* n) {
    return ++*static_cast<int*>(n), 0;
}
int conicTo(const FT_Vector*, const FT_Vector*, void* n) {
    return ++*static_cast<int*>(n), 0;
}
int cubicTo(const FT_Vector*, const FT_Vector*, const FT_Vector*, void* n) {
    return ++*static_cast<int*>(n), 0;
}

void BM_FreeTypeReadSource(benchmark::State& state) {
    Setup& s = setup();
    // Shift and delta of 0 leave the coordinates untouched.
    const FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    for (auto _ : state) {
        FT_Library library;
        FT_Face face;
        // The library and face are created inside the loop, so opening and parsing the file is
        // timed every iteration.
        FT_Init_FreeType(&library);
        FT_New_Face(library, kSource, 0, &face);
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        int segments = 0;
        for (unsigned u : s.unicodes) {
            // Unscaled, unhinted loading keeps the outlines in font units.
            FT_Load_Glyph(face, FT_Get_Char_Index(face, u), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING);
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &segments);
        }
        benchmark::DoNotOptimize(segments);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
}
BENCHMARK(BM_FreeTypeReadSource)->Unit(benchmark::kMicrosecond);

}  // namespace
