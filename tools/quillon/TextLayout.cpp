/*
 * Turns a TextRequest into a text object whose stream holds parameter codes followed by encoded
 * characters, and runs the text engine over such an object to record what it returns. buildText
 * writes the box size, parameters, characters, end marker and optional layout path, in that order.
 * layOutText steps texcalnex from texcalini until the end code, collecting positions, advances and
 * matrices, and gathers rules and leader characters through texcalrul's callbacks. Point values
 * from the request become document units through unitsPerPoint, which follows the document's
 * getppi.
 */
#include "TextLayout.h"

#include <cstdint>
#include <cstdio>

#include "FontCodes.h"
#include "fonts/FontCaching.h"
#include "platform/veldb/DocumentSettings.h"
#include "platform/velsys/Arithmetic.h"
#include "text/SvgPathReader.h"
#include "text/TextEngine.h"

namespace Quillon {

namespace {

using namespace QuillonCore;

// Tab stops use consecutive parameter numbers, so the count allowed is the width of that range;
// buildText rejects longer tab lists before addParameters writes them.
constexpr std::size_t kMaxTabStops = kParLastTabStop - kParFirstTabStop + 1;

// Rounds rather than truncates: with 10 units per point, 12.34 pt becomes 123 units.
int toUnits(double points) {
    return VelSys::iround(points * unitsPerPoint());
}

// The stream byte of an escape ("\t", "\n", "\-", "\\"), 0 for none.
int escapeByte(char32_t c) {
    switch (c) {
        case 't':
            return kTextTab;
        case 'n':
            return kTextParagraphEnd;
        case '-':
            return kTextDiscretionaryHyphen;
        case '\\':
            return '\\';
        default:
            return 0;
    }
}

// The stream byte of a character that is not looked up in the font, 0 for
// one that is.
int specialByte(char32_t c) {
    switch (c) {
        case '\t':
            return kTextTab;
        case '\n':
        case '\r':
            return kTextParagraphEnd;
        case ' ':
            return kTextSpace;
        // U+00A0 and U+00AD go straight into the stream as special bytes; the soft hyphen gives
        // the same byte as the "\-" escape.
        case 0xA0:
            return kTextNonBreakingSpace;
        case 0xAD:
            return kTextDiscretionaryHyphen;
        default:
            return 0;
    }
}

// "\[K=V]" at characters[at]: a parameter code K (0 to 255) with value V
// (int32); the index after it, or 0 when there is no well-formed code.
std::size_t parameterCode(const std::u32string& characters, std::size_t at, int& k,
                          std::int32_t& value) {
    // The first ']' after the start closes the code, so the value cannot contain one. The prefix
    // compare also fails when fewer than two characters remain.
    const std::size_t close = characters.find(']', at);
    if (characters.compare(at, 2, U"\\[") != 0 || close == std::u32string::npos) return 0;
    std::string inside;
    for (std::size_t i = at + 2; i < close; ++i) {
        // Non-ASCII inside the brackets rejects the code before narrowing to char, so no wide
        // character is truncated into one sscanf would accept.
        if (characters[i] > 0x7F) return 0;
        inside += static_cast<char>(characters[i]);
    }
    long long index = -1, number = 0;
    char extra = 0;
    // Exactly two conversions must succeed. "6=5x" also matches %c and scans three items, so it is
    // rejected, while "6=5" scans two. Ranges are checked in long long before narrowing.
    if (std::sscanf(inside.c_str(), "%lld=%lld%c", &index, &number, &extra) != 2 || index < 0 ||
        index > 255 || number < INT32_MIN || number > INT32_MAX)
        return 0;
    k = static_cast<int>(index);
    value = static_cast<std::int32_t>(number);
    return close + 1;
}

bool encodeCharacters(FontCaching& cache, int font, const std::string& utf8, VelDB::textyp& stream,
                      std::string& missing, std::string& error) {
    // Builds the Unicode-to-code map once per call, so each character is looked up in this map
    // rather than in the cache.
    const std::map<unsigned, int> codes = codesByUnicode(cache, font);
    const std::u32string characters = decodeUtf8(utf8);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        char32_t c = characters[i];
        // A "\[" always starts a parameter code, so a malformed one is an error rather than
        // literal text.
        if (c == '\\' && i + 1 < characters.size() && characters[i + 1] == '[') {
            int k = 0;
            std::int32_t value = 0;
            const std::size_t next = parameterCode(characters, i, k, value);
            if (next == 0) {
                error = "malformed parameter code at character " + std::to_string(i) +
                        " (\\[K=V] with K from 0 to 255)";
                return false;
            }
            stream.AddParameterValue(k, value);
            // next is the index just after ']'; the loop's increment moves there.
            i = next - 1;
            continue;
        }
        // A backslash followed by a non-escape letter gets 0 here and falls through to the font
        // lookup as a plain backslash.
        if (c == '\\' && i + 1 < characters.size() && escapeByte(characters[i + 1])) {
            const int byte = escapeByte(characters[++i]);
            // For "\\\\", c still holds the first backslash, so the lookup below finds a backslash
            // in the font.
            if (byte != '\\') {
                stream.AddCharacter(static_cast<unsigned char>(byte));
                continue;
            }
        } else if (const int byte = specialByte(c)) {
            stream.AddCharacter(static_cast<unsigned char>(byte));
            continue;
        }
        const auto hit = codes.find(c);
        // Codes below 33 would read as the stream's special bytes.
        if (hit == codes.end() || hit->second <= kTextSpace)
            missing += encodeUtf8(c);
        else
            stream.AddCharacter(static_cast<unsigned char>(hit->second));
    }
    return true;
}

// Font and size are always written; alignment only when non-zero. An explicit leading turns
// automatic leading off before setting it. Without one, both leading parameters stay unwritten.
void addParameters(const TextRequest& request, VelDB::textyp& stream) {
    stream.AddParameterValue(kParFont, request.font);
    stream.AddParameterValue(kParSize, toUnits(request.size));
    if (request.alignment != 0) stream.AddParameterValue(kParAlignment, request.alignment);
    if (request.leading) {
        stream.AddParameterValue(kParAutoLeading, 0);
        stream.AddParameterValue(kParLeading, toUnits(*request.leading));
    }
    // Stop i goes to parameter kParFirstTabStop + i, so the second tab lands on kParFirstTabStop +
    // 1.
    for (std::size_t i = 0; i < request.tabs.size(); ++i)
        stream.AddParameterValue(kParFirstTabStop + static_cast<int>(i), toUnits(request.tabs[i]));
}

bool addLayoutPath(const TextRequest& request, VelDB::Text& text, std::string& error) {
    // Having neither path nor shape is no error: the text just gets no layout path.
    if (request.path.empty() && request.shape.empty()) return true;
    if (!request.path.empty() && !request.shape.empty()) {
        error = "a text goes either along a path or into a shape, not both";
        return false;
    }
    const bool onPath = !request.path.empty();
    // Path data is read in points and scaled into document units. On failure, the reader's message
    // is prefixed with the option it came from.
    auto path = SvgPathReader::Read(onPath ? request.path : request.shape, unitsPerPoint(), error);
    if (!path) {
        error = (onPath ? "--path: " : "--shape: ") + error;
        return false;
    }
    // The flag tells the engine to set text along the path or flow it inside. release() hands the
    // path over to the text.
    VelDB::flaset(path.get(), onPath ? VelDB::kFlagTextOnPath : VelDB::kFlagTextInShape);
    text.setLayoutPath(path.release());
    return true;
}

std::array<double, 4> characterMatrix() {
    std::array<double, 4> m{};
    TextInitMatrix();
    texcalmatrix(&m[0], &m[1], &m[2], &m[3]);
    return m;
}

// Rules are requested only at parameter changes and at line, paragraph and text ends.
bool drawsRules(int kind) {
    return kind < 0 || kind == kTextLineEnd || kind == kTextParagraphEnd || kind == kTextEnd;
}

}  // namespace

// For example, at 720 per inch a point is 10 units.
double unitsPerPoint() {
    return VelDB::getppi() / 72.0;
}

// The tab count is checked before anything is allocated. After that, built.text is replaced and
// built.missing cleared, so a later failure leaves a partly built text in built.
bool buildText(FontCaching& cache, const TextRequest& request, BuiltText& built,
               std::string& error) {
    if (request.tabs.size() > kMaxTabStops) {
        error = "at most " + std::to_string(kMaxTabStops) + " tab stops";
        return false;
    }
    built.text.reset(VelDB::texnew());
    built.missing.clear();
    VelDB::textyp& stream = *built.text->getTextStream();
    stream.boxWidth = toUnits(request.boxWidth);
    stream.boxHeight = toUnits(request.boxHeight);
    addParameters(request, stream);
    if (!encodeCharacters(cache, request.font, request.text, stream, built.missing, error))
        return false;
    // The end marker follows every character and inline parameter code. The layout path is
    // attached only after the stream is complete.
    stream.AddCharacter(VelDB::textyp::kEndOfText);
    return addLayoutPath(request, *built.text, error);
}

TextLayout layOutText(FontCaching& cache, VelDB::Text& text) {
    TextLayout layout;
    // Keeps only five-corner polygons as five (v, h) pairs; other counts or a null list are
    // dropped.
    auto drawPolygon = [&](int count, const int* points) {
        if (count != 5 || !points) return;
        std::array<int, 10> corners{};
        std::copy(points, points + 10, corners.begin());
        layout.rules.push_back(corners);
    };
    auto drawCharacter = [&](int v, int h, int character) {
        // A leader records the font parameter in force and the character matrix at the moment the
        // engine draws it.
        layout.leaders.push_back({v, h, character, texcalpars()[kParFont], characterMatrix()});
    };
    texcalini(cache, text.getTextStream(), VelDB::texgetpat(&text));
    for (;;) {
        LaidOutItem item;
        item.kind = texcalnex(cache);
        item.font = texcalpars()[kParFont];
        item.line = texcalline();
        // Characters and spaces (kind at or above kTextSpace) take their position from
        // texcalletvh, with the matrix recorded; other items use texcalvh.
        if (item.kind >= kTextSpace) {
            item.matrix = characterMatrix();
            texcalletvh(&item.v, &item.h);
        } else {
            texcalvh(&item.v, &item.h);
        }
        int ascent = 0, descent = 0;
        // Only the advance is kept; ascent and descent are discarded.
        TextGetTransformation(ascent, descent, item.advance);
        layout.items.push_back(item);
        if (drawsRules(item.kind)) texcalrul(cache, item.kind, drawPolygon, drawCharacter);
        // The end item is stored and its rules drawn before the loop stops. This break is the only
        // exit, so texcalexi follows every normal run.
        if (item.kind == kTextEnd) break;
    }
    texcalexi();
    return layout;
}

}  // namespace Quillon
