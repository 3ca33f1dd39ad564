/*
 * Reads Type 1 programs back for the tests. readPfa and readPfb split a program into its clear
 * part, the decoded bytes of its eexec section and its trailer. readPrivate decrypts that section,
 * then each charstring inside it, and turns each into operator text with disassemble. MemoryFace
 * holds a FreeType face over a program in memory, and readFile, writeFile and runCommand give the
 * tests files and shell commands.
 */
#include "fonts/Type1Reader.h"

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace QuillonTest {

namespace {

// Returns -1 for anything that is not a hex digit, which readPfa skips, so line breaks in the hex
// section are ignored.
int hexValue(std::uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes a charstring's numbers and operators into space-separated text. Bytes 32..246 stand for
// v - 139. Bytes 247..250 with the next byte w give (v - 247) × 256 + w + 108, so 250 255 gives
// 1131, and 251..254 give the negatives. 255 takes four big-endian bytes as a signed value. 12
// escapes to a two-byte operator, kept here as 1200 plus its second byte. A cut number or an
// unknown operator returns an error string instead.
std::string disassemble(const Bytes& cs) {
    static const std::map<int, std::string> kOps = {{1, "hstem"},
                                                    {3, "vstem"},
                                                    {4, "vmoveto"},
                                                    {5, "rlineto"},
                                                    {6, "hlineto"},
                                                    {7, "vlineto"},
                                                    {8, "rrcurveto"},
                                                    {9, "closepath"},
                                                    {10, "callsubr"},
                                                    {11, "return"},
                                                    {13, "hsbw"},
                                                    {14, "endchar"},
                                                    {21, "rmoveto"},
                                                    {22, "hmoveto"},
                                                    {30, "vhcurveto"},
                                                    {31, "hvcurveto"},
                                                    {1216, "callothersubr"},
                                                    {1217, "pop"},
                                                    {1233, "setcurrentpoint"},
                                                    {1212, "div"}};
    std::string out;
    for (std::size_t i = 0; i < cs.size(); ++i) {
        const int v = cs[i];
        long number = 0;
        if (v >= 32 && v <= 246) {
            number = v - 139;
        } else if (v >= 247 && v <= 254) {
            if (i + 1 >= cs.size()) return "error: cut number";
            const int w = cs[++i];
            number = v <= 250 ? (v - 247) * 256 + w + 108 : -(v - 251) * 256 - w - 108;
        } else if (v == 255) {
            if (i + 4 >= cs.size()) return "error: cut number";
            const std::uint32_t u =
                (std::uint32_t{cs[i + 1]} << 24) | (cs[i + 2] << 16) | (cs[i + 3] << 8) | cs[i + 4];
            number = static_cast<std::int32_t>(u);
            i += 4;
        } else {
            int op = v;
            if (v == 12) {
                if (i + 1 >= cs.size()) return "error: cut escape";
                op = 1200 + cs[++i];
            }
            const auto name = kOps.find(op);
            if (name == kOps.end()) return "error: operator " + std::to_string(op);
            out += name->second + " ";
            continue;
        }
        out += std::to_string(number) + " ";
    }
    // Drops the trailing space; an empty charstring gives the empty string.
    if (!out.empty()) out.pop_back();
    return out;
}

}  // namespace

// The clear part runs through the eexec marker, and the trailer starts at the first run of 64
// zeros. The hex between them is paired into bytes, skipping non-hex characters. A missing marker
// leaves the parts empty with ok false, and an odd digit left over also sets ok false.
Type1Parts readPfa(const Bytes& file) {
    Type1Parts parts;
    const std::string text(file.begin(), file.end());
    const std::string marker = "currentfile eexec\n";
    const std::size_t at = text.find(marker);
    const std::size_t zeros = text.find(std::string(64, '0'));
    if (at == std::string::npos || zeros == std::string::npos || zeros < at) return parts;
    parts.clear = text.substr(0, at + marker.size());
    parts.trailer = text.substr(zeros);
    int high = -1;
    for (std::size_t i = at + marker.size(); i < zeros; ++i) {
        const int h = hexValue(file[i]);
        if (h < 0) continue;
        if (high < 0) {
            high = h;
        } else {
            parts.eexec.push_back(static_cast<std::uint8_t>(high * 16 + h));
            high = -1;
        }
    }
    parts.ok = high < 0;
    return parts;
}

// Reads three segments, each opened by 0x80, a type and a four-byte little-endian length: ASCII,
// binary, ASCII. A bad header or an overlong length returns with ok false, and ok also needs the
// 0x80 0x03 end marker as the file's last two bytes.
Type1Parts readPfb(const Bytes& file) {
    Type1Parts parts;
    std::size_t at = 0;
    const std::array<int, 3> kinds = {1, 2, 1};
    std::array<Bytes, 3> data;
    for (std::size_t s = 0; s < kinds.size(); ++s) {
        if (at + 6 > file.size() || file[at] != 0x80 || file[at + 1] != kinds[s]) return parts;
        const std::size_t length = file[at + 2] | (file[at + 3] << 8) | (file[at + 4] << 16) |
                                   (std::size_t{file[at + 5]} << 24);
        at += 6;
        // Comparing with the remaining size avoids overflow in at + length; at + 6 was checked
        // above.
        if (length > file.size() - at) return parts;
        data[s].assign(file.begin() + at, file.begin() + at + length);
        at += length;
    }
    parts.clear.assign(data[0].begin(), data[0].end());
    parts.eexec = data[1];
    parts.trailer.assign(data[2].begin(), data[2].end());
    parts.ok = at + 2 == file.size() && file[at] == 0x80 && file[at + 1] == 3;
    return parts;
}

// r starts at the key. Each byte is XORed with r's high byte, and r advances with the cipher byte,
// so every output byte depends on all earlier cipher bytes. The first four decrypted bytes are
// lead bytes and are dropped.
Bytes decryptType1(const Bytes& cipher, std::uint16_t key) {
    Bytes plain;
    std::uint16_t r = key;
    for (std::size_t i = 0; i < cipher.size(); ++i) {
        const std::uint8_t c = cipher[i];
        if (i >= 4) plain.push_back(static_cast<std::uint8_t>(c ^ (r >> 8)));
        r = static_cast<std::uint16_t>((c + r) * 52845u + 22719u);
    }
    return plain;
}

Type1Private readPrivate(const Type1Parts& parts) {
    Type1Private out;
    // The eexec section uses key 55665 and each charstring uses key 4330, as the Type 1 format
    // specifies.
    const Bytes plain = decryptType1(parts.eexec, 55665);
    out.text.assign(plain.begin(), plain.end());
    // "/name <length> RD <bytes>" inside the CharStrings dictionary.
    const std::size_t start = out.text.find("/CharStrings");
    for (std::size_t at = out.text.find(" RD ", start);
         start != std::string::npos && at != std::string::npos;
         at = out.text.find(" RD ", at + 1)) {
        // The length is the token just before RD, and the name runs from the last '/' before it.
        const std::size_t space = out.text.rfind(' ', at - 1);
        const std::size_t slash = out.text.rfind('/', space);
        if (space == std::string::npos || slash == std::string::npos) break;
        const std::string name = out.text.substr(slash + 1, space - slash - 1);
        const std::size_t length = std::stoul(out.text.substr(space + 1, at - space - 1));
        const std::size_t body = at + 4;
        if (body + length > plain.size()) break;
        const Bytes cs =
            decryptType1(Bytes(plain.begin() + body, plain.begin() + body + length), 4330);
        out.charstrings[name] = disassemble(cs);
        // Jumps past the body, whose binary bytes could themselves contain " RD ".
        at = body + length - 1;
    }
    return out;
}

// Keeps its own copy of the bytes, since FreeType reads a memory face's buffer for as long as the
// face lives. mFace is null when FreeType cannot open the data.
MemoryFace::MemoryFace(const Bytes& data) : mData(data) {
    FT_Init_FreeType(&mLibrary);
    if (FT_New_Memory_Face(mLibrary, mData.data(), static_cast<FT_Long>(mData.size()), 0, &mFace) !=
        0)
        mFace = nullptr;
}

MemoryFace::~MemoryFace() {
    if (mFace) FT_Done_Face(mFace);
    FT_Done_FreeType(mLibrary);
}

// Index 0 counts as missing. Glyphs load unscaled and unhinted, so coordinates and advances are in
// font units. The slot belongs to the face, and the next load overwrites it.
FT_GlyphSlot MemoryFace::load(FT_UInt index) const {
    if (!mFace || index == 0 ||
        FT_Load_Glyph(mFace, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
        return nullptr;
    return mFace->glyph;
}

// Selects the font's own Encoding array, so code is looked up as a code of the font rather than as
// a Unicode value.
FT_GlyphSlot MemoryFace::loadCode(int code) const {
    if (!mFace || FT_Select_Charmap(mFace, FT_ENCODING_ADOBE_CUSTOM) != 0) return nullptr;
    return load(FT_Get_Char_Index(mFace, code));
}

// Yields an empty buffer when the file cannot be opened.
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const Bytes& data) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
}

// Runs the command through the shell with stderr merged into output. Returns the exit status, or
// -1 when the pipe cannot be opened or the command did not exit normally.
int runCommand(const std::string& command, std::string& output) {
    output.clear();
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace QuillonTest
