#include "platform/type1/Type1Font.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/type1/Type1Cipher.h"
#include "platform/velsys/OutputFile.h"

namespace Fonts {

namespace {

constexpr std::size_t kFontNameLimit = 127;
constexpr std::size_t kGlyphNameLimit = 31;

using Bytes = std::vector<std::uint8_t>;

bool safeNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-' || c == '+';
}

std::string safeName(std::string_view name, std::size_t limit) {
    std::string out(name.substr(0, limit));
    for (char& c : out)
        if (!safeNameCharacter(c)) c = '_';
    return out;
}

void append(Bytes& out, std::string_view text) {
    // Grown then copied: GCC 12 at -O3 misjudges a range insert's bounds here.
    const std::size_t at = out.size();
    out.resize(at + text.size());
    std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}

// "/name <length> RD <encrypted charstring>" as the dictionaries want it.
void appendCharstring(Bytes& out, const Bytes& plain) {
    const Bytes cipher = Type1::encrypt(plain, Type1::kCharstringKey, Type1::kLenIV);
    append(out, std::to_string(cipher.size()) + " RD ");
    out.insert(out.end(), cipher.begin(), cipher.end());
}

// The four standard Subrs: flex end, flex start, flex point, hint replacement.
const std::array<Bytes, 4> kStandardSubrs = {
    Bytes{142, 139, 12, 16, 12, 17, 12, 17, 12, 33,
          11},                    // 3 0 callothersubr pop pop setcurrentpoint
    Bytes{139, 140, 12, 16, 11},  // 0 1 callothersubr
    Bytes{139, 141, 12, 16, 11},  // 0 2 callothersubr
    Bytes{11},                    // return
};

// The OtherSubrs of a font without flex or hint replacement: only the
// fourth (hint replacement) asks the interpreter.
constexpr std::string_view kOtherSubrs =
    "/OtherSubrs [{} {} {} {systemdict /internaldict known not {pop 3} "
    "{1183615869 systemdict /internaldict get exec dup /startlock known "
    "{/startlock get exec} {dup /strtlck known {/strtlck get exec} {pop 3} ifelse} ifelse} "
    "ifelse} executeonly] ND\n";

void appendHexLines(Bytes& out, const Bytes& data) {
    static const char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < data.size(); ++i) {
        out.push_back(static_cast<std::uint8_t>(kHex[data[i] >> 4]));
        out.push_back(static_cast<std::uint8_t>(kHex[data[i] & 15]));
        if (i % 32 == 31 || i + 1 == data.size()) out.push_back('\n');
    }
}

std::string trailer() {
    std::string zeros;
    for (int line = 0; line < 8; ++line) zeros += std::string(64, '0') + "\n";
    return zeros + "cleartomark\n";
}

void appendSegment(Bytes& out, std::uint8_t type, const Bytes& data) {
    out.push_back(0x80);
    out.push_back(type);
    const auto size = static_cast<std::uint32_t>(data.size());
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(size >> shift));
    out.insert(out.end(), data.begin(), data.end());
}

}  // namespace

Type1Font::Type1Font(const std::string& name) : mName(safeName(name, kFontNameLimit)) {
    if (mName.empty()) mName = "Untitled";
}

std::string Type1Font::uniqueGlyphName(unsigned char code, const std::string& wanted) const {
    std::string name = safeName(wanted, kGlyphNameLimit);
    if (name.empty() || name == ".notdef") return "glyph" + std::to_string(code);
    auto taken = [&](const std::string& candidate) {
        for (int other = 0; other < 256; ++other)
            if (other != code && mGlyphs[other] && mNames[other] == candidate) return true;
        return false;
    };
    if (!taken(name)) return name;
    // The part before the period still names the character for a reader.
    const std::string suffix = ".c" + std::to_string(code);
    return name.substr(0, kGlyphNameLimit - suffix.size()) + suffix;
}

void Type1Font::addChar(unsigned char code, const std::string& glyphName) {
    mGlyphs[code].reset();
    mNames[code] = uniqueGlyphName(code, glyphName);
    mGlyphs[code] = std::make_unique<Type1Glyph>();
}

Type1Glyph* Type1Font::editChar(unsigned char code) {
    return mGlyphs[code].get();
}

const Type1Glyph* Type1Font::glyph(unsigned char code) const {
    return mGlyphs[code].get();
}

void Type1Font::setCharWidth(unsigned char code, int width) {
    mWidths[code] = std::clamp(width, -Type1Glyph::kCoordinateLimit, Type1Glyph::kCoordinateLimit);
}

int Type1Font::glyphCount() const {
    return static_cast<int>(
        std::count_if(mGlyphs.begin(), mGlyphs.end(), [](const auto& g) { return g != nullptr; }));
}

std::array<int, 4> Type1Font::fontBBox() const {
    std::array<int, 4> box{};
    bool any = false;
    for (const auto& g : mGlyphs) {
        Type1Glyph::Point low, high;
        if (!g || !g->bounds(low, high)) continue;
        if (!any) {
            box = {low.x, low.y, high.x, high.y};
            any = true;
            continue;
        }
        box = {std::min(box[0], low.x), std::min(box[1], low.y), std::max(box[2], high.x),
               std::max(box[3], high.y)};
    }
    return box;
}

std::string Type1Font::clearPart() const {
    const auto box = fontBBox();
    std::string bbox;
    for (int v : box) bbox += (bbox.empty() ? "" : " ") + std::to_string(v);
    std::string clear = "%!PS-AdobeFont-1.0: " + mName + " 001.000\n%%Title: " + mName +
                        "\n12 dict begin\n/FontInfo 3 dict dup begin\n"
                        "/version (001.000) readonly def\n/FullName (" +
                        mName + ") readonly def\n/FamilyName (" + mName +
                        ") readonly def\nend readonly def\n/FontName /" + mName +
                        " def\n/PaintType 0 def\n/FontType 1 def\n"
                        "/FontMatrix [0.001 0 0 0.001 0 0] readonly def\n/FontBBox {" +
                        bbox +
                        "} readonly def\n/Encoding 256 array\n"
                        "0 1 255 {1 index exch /.notdef put} for\n";
    for (int code = 0; code < 256; ++code)
        if (mGlyphs[code]) clear += "dup " + std::to_string(code) + " /" + mNames[code] + " put\n";
    return clear + "readonly def\ncurrentdict end\ncurrentfile eexec\n";
}

std::vector<std::uint8_t> Type1Font::privatePart() const {
    Bytes priv;
    append(priv,
           "dup /Private 10 dict dup begin\n"
           "/RD {string currentfile exch readstring pop} executeonly def\n"
           "/ND {noaccess def} executeonly def\n/NP {noaccess put} executeonly def\n"
           "/BlueValues [] ND\n/MinFeature {16 16} ND\n/password 5839 def\n/lenIV 4 def\n");
    append(priv, kOtherSubrs);
    append(priv, "/Subrs 4 array\n");
    for (std::size_t i = 0; i < kStandardSubrs.size(); ++i) {
        append(priv, "dup " + std::to_string(i) + " ");
        appendCharstring(priv, kStandardSubrs[i]);
        append(priv, " NP\n");
    }
    append(priv, "ND\n2 index /CharStrings " + std::to_string(glyphCount() + 1) +
                     " dict dup begin\n/.notdef ");
    appendCharstring(priv, Type1Glyph{}.charstring(0));
    append(priv, " ND\n");
    for (int code = 0; code < 256; ++code) {
        if (!mGlyphs[code]) continue;
        append(priv, "/" + mNames[code] + " ");
        appendCharstring(priv, mGlyphs[code]->charstring(mWidths[code]));
        append(priv, " ND\n");
    }
    append(priv,
           "end\nend\nreadonly put\nnoaccess put\n"
           "dup /FontName get exch definefont pop\nmark currentfile closefile\n");
    return priv;
}

std::vector<std::uint8_t> Type1Font::program(Format format) const {
    const std::string clear = clearPart();
    const Bytes sealed = Type1::encrypt(privatePart(), Type1::kEexecKey, Type1::kLenIV);
    const std::string tail = trailer();
    Bytes out;
    if (format == Format::PFA) {
        append(out, clear);
        appendHexLines(out, sealed);
        append(out, tail);
        return out;
    }
    appendSegment(out, 1, Bytes(clear.begin(), clear.end()));
    appendSegment(out, 2, sealed);
    appendSegment(out, 1, Bytes(tail.begin(), tail.end()));
    out.push_back(0x80);
    out.push_back(3);
    return out;
}

bool Type1Font::write(const std::string& path, Format format) const {
    const Bytes data = program(format);
    VelSys::OutputFile output;
    if (!output.Begin(path, nullptr)) return false;
    std::FILE* file = std::fopen(output.GetWritePath().c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // A failing close may have lost buffered bytes: that is a failed write.
    const bool closed = std::fclose(file) == 0;
    return written && closed && output.Commit(nullptr);
}

}  // namespace Fonts
