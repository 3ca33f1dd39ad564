/*
 * Loads a PDF font's embedded program into FreeType and answers three questions for drawing text:
 * which codes a string holds, how wide each one is, and which glyph outline to draw. Load takes a
 * Type0 font through its first descendant. loadProgram decodes FontFile3 or FontFile2 under a size
 * cap and opens a face over the bytes kept in mProgram. Then setUpSimple fills a 256-entry glyph
 * and width table, or setUpComposite picks a code map, reads the W widths and reads a CIDToGIDMap.
 * Metrics fills only codes and widths, with no face. Outline decomposes one glyph into segments in
 * em units and caches the result.
 */
#include "platform/pdf/GOEmbeddedFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <qpdf/QPDFExc.hh>

#include <algorithm>
#include <array>
#include <exception>
#include <optional>

#include "platform/pdf/Base14Metrics.h"
#include "platform/pdf/GAStream.h"
#include "platform/pdf/GOCodeMap.h"
#include "platform/pdf/GUnicodeEncoding.h"

namespace GPdf {

namespace {

// Font programs and maps larger than this are refused: no real embedded
// font comes near it, and a damaged stream must not exhaust memory.
constexpr std::size_t kMaxProgramBytes = 64u << 20;
// Caps the ranges W can add to mWidths; every element of a bracketed width list and every
// first-last triple counts as one.
constexpr std::size_t kMaxWidthEntries = 200000;

// The header stores FreeType handles as void*, so they are cast back here.
FT_Face face(void* handle) {
    return static_cast<FT_Face>(handle);
}

// Decoded under a cap: a small file can inflate a stream to gigabytes.
bool streamBytes(QPDFObjectHandle stream, std::size_t limit, std::string* out) {
    // A non-stream gives no GAStream, and either failure returns false with out left as it was.
    std::optional<GAStream> decoded = GAStream::Cast(GAObject(stream));
    GBuffer bytes;
    if (!decoded || !decoded->GetContents(bytes, limit)) return false;
    *out = bytes.GetBytes();
    return true;
}

// Missing keys come back as null objects, so they take the fallback as well.
double number(QPDFObjectHandle object, double fallback) {
    return object.isNumber() ? object.getNumericValue() : fallback;
}

// The cp1252 code points of 0x80..0x9F (0: undefined).
constexpr std::uint16_t kWinAnsiHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Unicode value of a code under a named base encoding, for the codes
// where it is known without a table of glyph names: ASCII everywhere, and
// the upper halves of WinAnsi and MacRoman. 0 when unknown.
std::uint32_t unicodeOf(std::uint32_t code, const std::string& base) {
    // Printable ASCII maps to itself, except that StandardEncoding puts the right and left single
    // quotes at 0x27 and 0x60; codes below 0x20 and 0x7F give 0 under every base.
    if (code >= 0x20 && code < 0x7F) {
        if (base == "/StandardEncoding" && code == 0x27) return 0x2019;
        if (base == "/StandardEncoding" && code == 0x60) return 0x2018;
        return code;
    }
    if (base == "/MacRomanEncoding") return code >= 0x80 && code < 256 ? kMacRomanUnicode[code] : 0;
    if (base != "/WinAnsiEncoding") return 0;
    if (code >= 0x80 && code < 0xA0) return kWinAnsiHigh[code - 0x80];
    // In WinAnsi, 0xA0 to 0xFF have the same values as the Unicode code points.
    return code >= 0xA0 && code <= 0xFF ? code : 0;
}

// The base encoding an /Encoding entry names ("" when none).
std::string baseEncoding(QPDFObjectHandle encoding) {
    // The dictionary form keeps its base under /BaseEncoding; a bare name is the base itself.
    if (encoding.isDictionary()) encoding = encoding.getKey("/BaseEncoding");
    return encoding.isName() ? encoding.getName() : std::string();
}

// The glyph names an encoding's Differences array gives codes ("" for the
// others): a code, then the names of it and the codes after it, then maybe
// another code.
std::array<std::string, 256> differenceNames(QPDFObjectHandle encoding) {
    std::array<std::string, 256> names;
    QPDFObjectHandle differences =
        encoding.isDictionary() ? encoding.getKey("/Differences") : QPDFObjectHandle();
    if (!differences.isArray()) return names;
    // Example: [32 /space /a 100 /b] gives code 32 "space", 33 "a" and 100 "b". Names before the
    // first integer are dropped, and so is any name whose code falls outside 0 to 255. substr(1)
    // strips the leading slash.
    long long at = -1;
    for (QPDFObjectHandle item : differences.getArrayAsVector()) {
        if (item.isInteger())
            at = item.getIntValue();
        else if (item.isName() && at >= 0 && at < 256)
            names[static_cast<std::size_t>(at++)] = item.getName().substr(1);
    }
    return names;
}

std::uint32_t glyphInCharmap(FT_Face f, FT_Encoding encoding, std::uint32_t value) {
    // Selecting a charmap changes the face's active one, so every lookup selects its own first; a
    // face without that charmap, or value 0, gives glyph 0.
    if (value == 0 || FT_Select_Charmap(f, encoding) != 0) return 0;
    return FT_Get_Char_Index(f, value);
}

// FreeType's decompose callbacks reach this through their user pointer. lastX and lastY hold the
// current point that conicTo needs, and open records whether a contour has started, so Close is
// written only after a Move.
struct OutlineBuilder {
    GOGlyphOutline* outline;
    double scale;
    double lastX = 0, lastY = 0;
    bool open = false;

    // Takes one to three points, converts them from font units to em units, and leaves the last
    // one as the current point.
    void add(GOOutlineSegment::Kind kind, std::initializer_list<const FT_Vector*> points) {
        GOOutlineSegment segment;
        segment.kind = kind;
        int i = 0;
        for (const FT_Vector* p : points) {
            segment.x[i] = static_cast<double>(p->x) * scale;
            segment.y[i] = static_cast<double>(p->y) * scale;
            lastX = segment.x[i];
            lastY = segment.y[i];
            ++i;
        }
        outline->segments.push_back(segment);
    }
    void close() {
        if (open) outline->segments.push_back({GOOutlineSegment::Kind::Close, {}, {}});
        open = false;
    }
};

int moveTo(const FT_Vector* to, void* user) {
    auto* b = static_cast<OutlineBuilder*>(user);
    // Each new contour first closes the previous one.
    b->close();
    b->add(GOOutlineSegment::Kind::Move, {to});
    b->open = true;
    return 0;
}
int lineTo(const FT_Vector* to, void* user) {
    static_cast<OutlineBuilder*>(user)->add(GOOutlineSegment::Kind::Line, {to});
    return 0;
}
// A quadratic segment is written as its exact cubic.
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* b = static_cast<OutlineBuilder*>(user);
    const double cx = static_cast<double>(control->x) * b->scale;
    const double cy = static_cast<double>(control->y) * b->scale;
    const double x = static_cast<double>(to->x) * b->scale;
    const double y = static_cast<double>(to->y) * b->scale;
    GOOutlineSegment segment;
    segment.kind = GOOutlineSegment::Kind::Curve;
    // The cubic's control points lie two thirds of the way from each end toward the quadratic
    // control point. From (0,0) with control (3,3) to (6,0), they come out as (2,2) and (4,2).
    segment.x[0] = b->lastX + 2.0 / 3.0 * (cx - b->lastX);
    segment.y[0] = b->lastY + 2.0 / 3.0 * (cy - b->lastY);
    segment.x[1] = x + 2.0 / 3.0 * (cx - x);
    segment.y[1] = y + 2.0 / 3.0 * (cy - y);
    segment.x[2] = x;
    segment.y[2] = y;
    b->outline->segments.push_back(segment);
    b->lastX = x;
    b->lastY = y;
    return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    static_cast<OutlineBuilder*>(user)->add(GOOutlineSegment::Kind::Curve, {c1, c2, to});
    return 0;
}

}  // namespace

// The face belongs to the library, so it is released before the library.
GOEmbeddedFont::~GOEmbeddedFont() {
    if (mFace) FT_Done_Face(face(mFace));
    if (mLibrary) FT_Done_FreeType(static_cast<FT_Library>(mLibrary));
}

// whyNot may be null. On any failure the half-built result is dropped, which frees whatever
// FreeType objects it already made. qpdf exceptions from damaged objects become the reason text
// instead of escaping.
std::shared_ptr<GOEmbeddedFont> GOEmbeddedFont::Load(QPDFObjectHandle font, std::string* whyNot) {
    std::string ignored;
    if (!whyNot) whyNot = &ignored;
    std::shared_ptr<GOEmbeddedFont> result(new GOEmbeddedFont);
    try {
        if (!font.isDictionary()) {
            *whyNot = "not a font dictionary";
            return nullptr;
        }
        QPDFObjectHandle subtype = font.getKey("/Subtype");
        if (subtype.isName() && subtype.getName() == "/Type0") {
            QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
            QPDFObjectHandle descendant =
                descendants.isArray() ? descendants.getArrayItem(0) : QPDFObjectHandle();
            if (!descendant.isDictionary()) {
                *whyNot = "no descendant font";
                return nullptr;
            }
            if (!result->loadProgram(descendant.getKey("/FontDescriptor"), whyNot) ||
                !result->setUpComposite(font, descendant, whyNot))
                return nullptr;
            return result;
        }
        if (!result->loadProgram(font.getKey("/FontDescriptor"), whyNot) ||
            !result->setUpSimple(font))
            return nullptr;
        return result;
    } catch (QPDFExc const& e) {
        *whyNot = e.what();
    } catch (std::exception const& e) {
        *whyNot = e.what();
    }
    return nullptr;
}

bool GOEmbeddedFont::loadProgram(QPDFObjectHandle descriptor, std::string* whyNot) {
    if (!descriptor.isDictionary()) {
        *whyNot = "no font descriptor";
        return false;
    }
    // FontFile3 is preferred and FontFile2 is the fallback; a /FontFile entry is never read.
    QPDFObjectHandle file = descriptor.getKey("/FontFile3");
    if (!file.isStream()) file = descriptor.getKey("/FontFile2");
    if (!streamBytes(file, kMaxProgramBytes, &mProgram) || mProgram.empty()) {
        *whyNot = "no readable embedded font program";
        return false;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        *whyNot = "FreeType cannot start";
        return false;
    }
    // Stored before the face is made, so the destructor frees the library even when the face
    // cannot be opened.
    mLibrary = library;
    FT_Face f = nullptr;
    // FreeType reads straight from mProgram's buffer, so mProgram must stay unchanged for as long
    // as mFace lives.
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(mProgram.data()),
                           static_cast<FT_Long>(mProgram.size()), 0, &f) != 0) {
        *whyNot = "FreeType cannot read the embedded font program";
        return false;
    }
    mFace = f;
    // A units_per_EM of 0 would make the 1 / units_per_EM scale in Outline divide by zero.
    if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) {
        *whyNot = "the embedded font program has no outlines";
        return false;
    }
    return true;
}

// No program is loaded here, so mFace stays null and Outline returns null for every glyph. A
// simple font whose /Widths is missing takes the standard-font metrics when its BaseFont is one of
// the fourteen.
std::shared_ptr<GOEmbeddedFont> GOEmbeddedFont::Metrics(QPDFObjectHandle font) {
    std::shared_ptr<GOEmbeddedFont> result(new GOEmbeddedFont);
    try {
        if (!font.isDictionary()) return nullptr;
        QPDFObjectHandle subtype = font.getKey("/Subtype");
        if (!subtype.isName() || subtype.getName() != "/Type0") {
            result->setUpSimpleWidths(font);
            // The standard fonts may leave their widths to the reader.
            if (!font.getKey("/Widths").isArray()) result->setUpStandardWidths(font);
            return result;
        }
        QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
        QPDFObjectHandle descendant =
            descendants.isArray() ? descendants.getArrayItem(0) : QPDFObjectHandle();
        std::string ignored;
        result->mComposite = true;
        // setUpComposite reads the widths only when it succeeds. On failure the code map falls
        // back to horizontal two-byte identity, and the widths are read here instead.
        if (!descendant.isDictionary() || !result->setUpComposite(font, descendant, &ignored)) {
            result->mCodes = GOCodeMap::Identity(false);
            if (descendant.isDictionary()) result->setUpCompositeWidths(descendant);
        }
        result->mCidToGid.clear();
        // With the map cleared and identity off, glyphOfCid returns 0 for every CID.
        result->mCidToGidIdentity = false;  // no program: no glyphs
        return result;
    } catch (std::exception const&) {
        return nullptr;
    }
}

bool GOEmbeddedFont::setUpSimple(QPDFObjectHandle font) {
    QPDFObjectHandle encoding = font.getKey("/Encoding");
    const std::string base = baseEncoding(encoding);
    const std::array<std::string, 256> names = differenceNames(encoding);
    // All 256 glyph lookups happen once here, so Characters only indexes the table.
    for (std::uint32_t code = 0; code < 256; ++code)
        mSimpleGlyphs[code] = simpleGlyph(code, base, names[code]);
    setUpSimpleWidths(font);
    return true;
}

void GOEmbeddedFont::setUpSimpleWidths(QPDFObjectHandle font) {
    // PDF widths are in thousandths of text space. Widths 500 becomes 0.5 at font size 1, and a
    // missing MissingWidth gives 0.
    const double missing = number(font.getKey("/FontDescriptor").getKey("/MissingWidth"), 0);
    std::fill(std::begin(mSimpleWidths), std::end(mSimpleWidths), missing / 1000.0);
    QPDFObjectHandle widths = font.getKey("/Widths");
    const double firstChar = number(font.getKey("/FirstChar"), 0);
    if (widths.isArray() && firstChar >= 0 && firstChar < 256) {
        const int first = static_cast<int>(firstChar);
        // Example: FirstChar 250 with 10 widths gives count min(10, 6) = 6, filling codes 250 to
        // 255. A fractional FirstChar is truncated, and a non-number entry takes MissingWidth.
        const int count = std::min(widths.getArrayNItems(), 256 - first);
        for (int i = 0; i < count; ++i)
            mSimpleWidths[first + i] = number(widths.getArrayItem(i), missing) / 1000.0;
    }
}

void GOEmbeddedFont::setUpStandardWidths(QPDFObjectHandle font) {
    QPDFObjectHandle baseFont = font.getKey("/BaseFont");
    const Base14FontMetrics* metrics =
        baseFont.isName() ? FindBase14Font(baseFont.getName().substr(1)) : nullptr;
    if (!metrics) return;
    QPDFObjectHandle encoding = font.getKey("/Encoding");
    const std::string base = baseEncoding(encoding);
    const std::array<std::string, 256> names = differenceNames(encoding);
    for (std::uint32_t code = 0; code < 256; ++code) {
        // The tables are by the font's own codes for the symbol fonts and by
        // MacRoman code for the others.
        std::uint32_t at = code;
        if (!metrics->symbolic) {
            const std::string& name = names[code];
            // A Differences name wins. Otherwise the code goes through the base encoding, with
            // StandardEncoding when none is named.
            const std::uint32_t unicode =
                name.empty() ? unicodeOf(code, base.empty() ? "/StandardEncoding" : base)
                             : GUnicodeEncoding::GetInstance().GetUnicode(name);
            at = MacRomanCodeOf(unicode);
            // MacRomanCodeOf returning '?' for anything but '?' means there is no MacRoman code,
            // so the code keeps its earlier width.
            if (unicode == 0 || (at == '?' && unicode != '?')) continue;
        }
        const Base14GlyphMetrics& glyph = metrics->glyphs[at];
        // Only glyphs the metrics mark present overwrite the width; other codes keep what
        // setUpSimpleWidths gave them.
        if (glyph.present) mSimpleWidths[code] = glyph.width / 1000.0;
    }
}

std::uint32_t GOEmbeddedFont::simpleGlyph(std::uint32_t code, const std::string& base,
                                          const std::string& name) const {
    FT_Face f = face(mFace);
    if (!name.empty() && FT_HAS_GLYPH_NAMES(f)) {
        std::uint32_t glyph = FT_Get_Name_Index(f, name.c_str());
        // Glyph index 0 means the name was not found, so lookup goes on below.
        if (glyph != 0) return glyph;
    }
    // Codes without a name of their own: the base encoding when the PDF names
    // one, else the program's built-in encoding first.
    const std::uint32_t unicode = unicodeOf(code, base.empty() ? "/StandardEncoding" : base);
    const std::uint32_t byUnicode = glyphInCharmap(f, FT_ENCODING_UNICODE, unicode);
    // When the PDF names a base, Unicode comes first. Without one, the program's built-in charmaps
    // are tried by raw code first, then Unicode, and last the MS symbol charmap at 0xF000 + code.
    if (!base.empty() && byUnicode != 0) return byUnicode;
    for (FT_Encoding builtin : {FT_ENCODING_ADOBE_CUSTOM, FT_ENCODING_ADOBE_STANDARD,
                                FT_ENCODING_ADOBE_EXPERT, FT_ENCODING_APPLE_ROMAN}) {
        std::uint32_t glyph = glyphInCharmap(f, builtin, code);
        if (glyph != 0) return glyph;
    }
    if (byUnicode != 0) return byUnicode;
    return glyphInCharmap(f, FT_ENCODING_MS_SYMBOL, 0xF000 + code);
}

bool GOEmbeddedFont::setUpComposite(QPDFObjectHandle font, QPDFObjectHandle descendant,
                                    std::string* whyNot) {
    mComposite = true;
    QPDFObjectHandle encoding = font.getKey("/Encoding");
    // Both Identity CMaps read two-byte codes whose CID is the code; the flag marks vertical
    // writing.
    if (encoding.isName() && encoding.getName() == "/Identity-H") {
        mCodes = GOCodeMap::Identity(false);
    } else if (encoding.isName() && encoding.getName() == "/Identity-V") {
        mCodes = GOCodeMap::Identity(true);
    } else if (encoding.isStream()) {
        std::string text;
        if (streamBytes(encoding, kMaxProgramBytes, &text)) mCodes = GOCodeMap::Parse(text);
    }
    // A name other than the two Identity ones, or a CMap stream that cannot be read, leaves mCodes
    // null here.
    if (!mCodes) {
        *whyNot = "a CMap the outliner does not know";
        return false;
    }
    if (mCodes->IsVertical()) {
        *whyNot = "vertical writing";
        return false;
    }
    // Widths are read only once the code map is accepted.
    setUpCompositeWidths(descendant);
    QPDFObjectHandle map = descendant.getKey("/CIDToGIDMap");
    if (map.isStream()) {
        std::string bytes;
        // The cap allows 65536 two-byte big-endian entries. Bytes 01 02 give glyph 258, and a
        // trailing odd byte is ignored. An unreadable stream, or a /CIDToGIDMap that is a name,
        // keeps the identity mapping.
        if (streamBytes(map, 2 * 65536, &bytes)) {
            mCidToGidIdentity = false;
            for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
                mCidToGid.push_back(
                    static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[i]) << 8) |
                                               static_cast<unsigned char>(bytes[i + 1])));
        }
    }
    return true;
}

void GOEmbeddedFont::setUpCompositeWidths(QPDFObjectHandle descendant) {
    mDefaultWidth = number(descendant.getKey("/DW"), 1000) / 1000.0;
    // W: c [w1 w2 ...] or c_first c_last w.
    QPDFObjectHandle w = descendant.getKey("/W");
    if (w.isArray()) {
        std::vector<QPDFObjectHandle> items = w.getArrayAsVector();
        // Example: [1 [500 600] 10 20 250] gives ranges {1,1,0.5}, {2,2,0.6} and {10,20,0.25}. The
        // first item that fits neither form stops reading, and everything after it is ignored.
        for (std::size_t i = 0; i + 1 < items.size() && mWidths.size() < kMaxWidthEntries;) {
            if (!items[i].isNumber()) break;
            const double first = items[i].getNumericValue();
            // Bounding the start at 0xFFFFFFF keeps cid + k within 32 bits for any k the entry cap
            // allows.
            if (first < 0 || first > 0xFFFFFFF) break;
            const auto cid = static_cast<std::uint32_t>(first);
            if (items[i + 1].isArray()) {
                std::vector<QPDFObjectHandle> ws = items[i + 1].getArrayAsVector();
                for (std::size_t k = 0; k < ws.size() && mWidths.size() < kMaxWidthEntries; ++k) {
                    const auto c = cid + static_cast<std::uint32_t>(k);
                    mWidths.push_back({c, c, number(ws[k], 0) / 1000.0});
                }
                i += 2;
            } else if (i + 2 < items.size() && items[i + 1].isNumber()) {
                const double last = items[i + 1].getNumericValue();
                // A range whose last is below its first is skipped, but its three items are still
                // consumed.
                if (last >= first && last <= 0xFFFFFFF)
                    mWidths.push_back(
                        {cid, static_cast<std::uint32_t>(last), number(items[i + 2], 0) / 1000.0});
                i += 3;
            } else {
                break;
            }
        }
    }
    // The sort is stable, so ranges with the same start keep their written order for cidWidth's
    // scan.
    std::stable_sort(mWidths.begin(), mWidths.end(),
                     [](const WidthRange& a, const WidthRange& b) { return a.first < b.first; });
}

double GOEmbeddedFont::cidWidth(std::uint32_t cid) const {
    // The last range starting at or before cid that covers it (ranges may
    // overlap in damaged files: the first one written wins, as in readers).
    auto end = std::upper_bound(mWidths.begin(), mWidths.end(), cid,
                                [](std::uint32_t c, const WidthRange& r) { return c < r.first; });
    // Scans the ranges in sorted order up to upper_bound and returns the first that reaches cid.
    // With the ranges above, CID 15 gets 0.25, and CID 5 is covered by none, so it gets
    // mDefaultWidth.
    for (auto it = mWidths.begin(); it != end; ++it)
        if (cid <= it->last) return it->width;
    return mDefaultWidth;
}

std::uint32_t GOEmbeddedFont::glyphOfCid(std::uint32_t cid) const {
    if (mCidToGidIdentity) return cid;
    // CIDs past the end of the map get glyph 0, which draws nothing.
    return cid < mCidToGid.size() ? mCidToGid[cid] : 0;
}

std::vector<GOCharacter> GOEmbeddedFont::Characters(const std::string& bytes) const {
    std::vector<GOCharacter> characters;
    if (!mComposite) {
        characters.reserve(bytes.size());
        for (unsigned char byte : bytes)
            characters.push_back({byte, 1, mSimpleGlyphs[byte], mSimpleWidths[byte]});
        return characters;
    }
    // The code map splits the bytes; each code's CID then gives its glyph and its width.
    for (const GOCode& code : mCodes->Codes(bytes))
        characters.push_back({code.code, code.byteCount, glyphOfCid(code.cid), cidWidth(code.cid)});
    return characters;
}

const GOGlyphOutline* GOEmbeddedFont::Outline(std::uint32_t glyph) {
    // Glyph 0, or a font from Metrics, returns null without touching the cache.
    if (glyph == 0 || !mFace) return nullptr;
    auto found = mOutlines.find(glyph);
    if (found != mOutlines.end()) return found->second.get();
    std::unique_ptr<GOGlyphOutline> outline;
    FT_Face f = face(mFace);
    // Coordinates come unscaled in font units and are divided by units_per_EM. With 1000 units, a
    // point at 500 becomes 0.5.
    if (FT_Load_Glyph(f, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
        f->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        outline = std::make_unique<GOGlyphOutline>();
        OutlineBuilder builder{outline.get(), 1.0 / f->units_per_EM};
        // The shift and delta are 0, so FreeType passes coordinates through unchanged.
        FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
        if (FT_Outline_Decompose(&f->glyph->outline, &funcs, &builder) != 0)
            outline.reset();
        else
            builder.close();
        // A glyph with no segments, such as a space, is stored as null too.
        if (outline && outline->empty()) outline.reset();
    }
    const GOGlyphOutline* result = outline.get();
    // Null results are cached as well, so a glyph that fails is not decomposed again.
    mOutlines.emplace(glyph, std::move(outline));
    return result;
}

}  // namespace GPdf
