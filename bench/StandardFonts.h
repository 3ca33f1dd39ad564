#pragma once
// The 35 standard PostScript fonts (fonts-urw-base35) as the font benchmarks
// load them: through the disk-font interface into a font cache (ours), and
// with FreeType directly (the peer).

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fonts/DiskFontList.h"
#include "fonts/FontCaching.h"
#include "fonts/FontElement.h"
#include "fonts/FontRegistry.h"
#include "fonts/FreeTypeDiskFontInterface.h"
#include "platform/diskfonts/DefaultFontFolder.h"

namespace QuillonBench {

using QuillonCore::FontCaching;
using QuillonCore::gFontList;

// The fonts of the standard folder, listed afresh from closed files (so
// nothing is loaded or open yet, as for FreeType's run).
inline std::vector<int> listStandardFonts() {
    gFontList.ResetFontFolders(false);
    QuillonCore::FreeTypeDiskFontInterface::Instance().ForgetFontFiles();
    QuillonCore::SetPSGetDiskFontInterface(&QuillonCore::FreeTypeDiskFontInterface::Instance());
    gFontList.setPsDefaults(true);
    std::vector<int> numbers;
    for (auto& folder : gFontList.GetFontFolders())
        for (auto& font : folder.GetFonts()) numbers.push_back(font->FontNumber());
    return numbers;
}

inline void loadIntoCache(FontCaching& cache, const std::vector<int>& fonts, std::int64_t& glyphs) {
    for (int font : fonts) {
        for (int code = 0; code < 256; ++code) {
            if (cache.GetCharacterWidth(font, code, true, false) < 0) continue;
            benchmark::DoNotOptimize(cache.OutlineGetAfterGeneration(font, code, true));
            ++glyphs;
        }
    }
}

// The peer: FreeType on the same files, each Type 1 font with its AFM, by
// its built-in encoding, every glyph loaded unscaled and decomposed into a
// list of points (what a cache would keep).
struct FreeTypeFont {
    std::string file;
    std::string afm;
};

// The Type 1 files of the standard folder, each with the .afm beside it.
inline std::vector<FreeTypeFont> standardFontFiles() {
    std::vector<FreeTypeFont> files;
    const std::filesystem::path folder = DiskFonts::psDefaultFontFolder();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".t1") continue;
        std::filesystem::path afm = entry.path();
        afm.replace_extension(".afm");
        files.push_back({entry.path().string(), std::filesystem::exists(afm) ? afm.string() : ""});
    }
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.file < b.file; });
    return files;
}

struct Points {
    std::vector<FT_Vector> points;
};

inline int moveTo(const FT_Vector* to, void* user) {
    static_cast<Points*>(user)->points.push_back(*to);
    return 0;
}
inline int lineTo(const FT_Vector* to, void* user) {
    static_cast<Points*>(user)->points.push_back(*to);
    return 0;
}
inline int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto& p = static_cast<Points*>(user)->points;
    p.push_back(*control);
    p.push_back(*to);
    return 0;
}
inline int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto& p = static_cast<Points*>(user)->points;
    p.push_back(*c1);
    p.push_back(*c2);
    p.push_back(*to);
    return 0;
}
inline const FT_Outline_Funcs kFuncs = {moveTo, lineTo, conicTo, cubicTo, 0, 0};

inline void selectBuiltInEncoding(FT_Face face) {
    for (FT_Encoding e :
         {FT_ENCODING_ADOBE_CUSTOM, FT_ENCODING_ADOBE_STANDARD, FT_ENCODING_ADOBE_EXPERT})
        if (FT_Select_Charmap(face, e) == 0) return;
}

// Loads (and decomposes) one glyph; its advance, or -1.
inline long loadGlyph(FT_Face face, FT_UInt index, bool decompose, Points& points) {
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) return -1;
    if (decompose) FT_Outline_Decompose(&face->glyph->outline, &kFuncs, &points);
    return face->glyph->metrics.horiAdvance;
}

// Opens every file, loads and decomposes every glyph of codes 0 to 255 by
// the built-in encoding; the number of glyphs loaded.
inline std::int64_t freeTypeLoadAll(FT_Library library, const std::vector<FreeTypeFont>& files) {
    std::int64_t glyphs = 0;
    for (const FreeTypeFont& file : files) {
        FT_Face face;
        if (FT_New_Face(library, file.file.c_str(), 0, &face) != 0) continue;
        if (!file.afm.empty()) FT_Attach_File(face, file.afm.c_str());
        selectBuiltInEncoding(face);
        for (FT_ULong code = 0; code < 256; ++code) {
            const FT_UInt index = FT_Get_Char_Index(face, code);
            if (index == 0) continue;
            Points points;
            if (loadGlyph(face, index, true, points) >= 0) ++glyphs;
            benchmark::DoNotOptimize(points.points.data());
        }
        FT_Done_Face(face);
    }
    return glyphs;
}

}  // namespace QuillonBench
