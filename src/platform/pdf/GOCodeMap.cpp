/*
 * Reads the character codes of composite-font strings into CIDs. Parse runs a small tokenizer over
 * an embedded CMap's PostScript text, keeping only hex strings, numbers and words, and turns
 * codespace, cidrange and cidchar entries into ranges of a given byte width. Identity needs no
 * tables and reads two-byte codes as their own CIDs. Codes walks a string, at each position trying
 * widths of one to four bytes against the codespace ranges, then looks the matched code up in the
 * CID ranges, latest entry first.
 */
#include "platform/pdf/GOCodeMap.h"

#include <cctype>
#include <string_view>

namespace GPdf {

namespace {

// A CMap's mappings beyond this are ignored: real CMaps have a few
// thousand, and a damaged one must not make the lookups slow.
constexpr std::size_t kMaxEntries = 100000;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Token {
    enum class Kind { Hex, Number, Word, End } kind = Kind::End;
    std::string text;         // word
    std::uint32_t value = 0;  // number or hex value
    int byteCount = 0;        // hex
};

// The PostScript tokens of a CMap that matter here; other syntax is skipped.
class CMapTokens {
  public:
    explicit CMapTokens(const std::string& text) : mText(text) {}
    Token next() {
        while (mAt < mText.size()) {
            const char c = mText[mAt];
            // A comment runs to the end of its line and yields no token.
            if (c == '%') {
                while (mAt < mText.size() && mText[mAt] != '\n' && mText[mAt] != '\r') ++mAt;
            } else if (c == '<' && mAt + 1 < mText.size() && mText[mAt + 1] != '<') {
                return hex();
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                return number();
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '/') {
                return word();
            } else {
                // Whitespace, brackets and other punctuation are stepped over one byte at a time.
                ++mAt;
            }
        }
        // A default Token has kind End, which ends Parse's loop.
        return {};
    }

  private:
    Token hex() {
        Token token;
        token.kind = Token::Kind::Hex;
        int digits = 0;
        for (++mAt; mAt < mText.size() && mText[mAt] != '>'; ++mAt) {
            const int d = hexDigit(mText[mAt]);
            if (d < 0) continue;
            // Only the first eight digits enter the value, so it always fits 32 bits; non-hex
            // bytes inside the brackets are ignored.
            if (digits < 8) token.value = (token.value << 4) | static_cast<std::uint32_t>(d);
            ++digits;
        }
        // Steps past the closing '>', or past the end of the text when it is missing.
        ++mAt;
        // An odd digit count rounds up, so <1> is one byte and <123> two; more than eight digits,
        // as in <0102030405>, gives 0 bytes, which Parse rejects.
        token.byteCount = digits > 8 ? 0 : (digits + 1) / 2;
        return token;
    }
    Token number() {
        Token token;
        token.kind = Token::Kind::Number;
        // Once the value reaches 100000000 further digits are consumed but not added, which keeps
        // it below 2^32.
        for (; mAt < mText.size() && std::isdigit(static_cast<unsigned char>(mText[mAt])); ++mAt)
            if (token.value < 100000000) token.value = token.value * 10 + (mText[mAt] - '0');
        return token;
    }
    Token word() {
        Token token;
        token.kind = Token::Kind::Word;
        // The first character, a letter or '/', is always taken, so a name keeps its slash, as in
        // "/WMode".
        const std::size_t start = mAt++;
        while (mAt < mText.size() && (std::isalnum(static_cast<unsigned char>(mText[mAt])) ||
                                      mText[mAt] == '-' || mText[mAt] == '_'))
            ++mAt;
        token.text = mText.substr(start, mAt - start);
        return token;
    }

    // A reference: the text must outlive the tokenizer, as it does inside Parse.
    const std::string& mText;
    std::size_t mAt = 0;
};

}  // namespace

std::shared_ptr<GOCodeMap> GOCodeMap::Identity(bool vertical) {
    auto map = std::shared_ptr<GOCodeMap>(new GOCodeMap);
    map->mIdentity = true;
    map->mVertical = vertical;
    return map;
}

std::shared_ptr<GOCodeMap> GOCodeMap::Parse(const std::string& text) {
    auto map = std::shared_ptr<GOCodeMap>(new GOCodeMap);
    CMapTokens tokens(text);
    enum class Section { None, Codespace, CidRange, CidChar } section = Section::None;
    // The tokens of one entry so far: two complete a codespace or cidchar entry, three a cidrange
    // entry.
    std::vector<Token> held;
    // Set by /WMode so that only the very next token, if it is a number, sets the writing mode.
    bool wmodeNext = false;
    for (Token token = tokens.next(); token.kind != Token::Kind::End; token = tokens.next()) {
        if (token.kind == Token::Kind::Word) {
            const std::string& w = token.text;
            if (w == "/WMode")
                wmodeNext = true;
            else if (w == "begincodespacerange")
                section = Section::Codespace;
            else if (w == "begincidrange")
                section = Section::CidRange;
            else if (w == "begincidchar")
                section = Section::CidChar;
            else if (w.rfind("end", 0) == 0)
                section = Section::None;
            // Any word, recognised or not, discards a half-collected entry.
            held.clear();
            continue;
        }
        // WMode 1 makes the map vertical and any other number horizontal; a non-number after
        // /WMode changes nothing.
        if (wmodeNext && token.kind == Token::Kind::Number) map->mVertical = token.value == 1;
        wmodeNext = false;
        // Outside the three sections hex strings and numbers carry nothing that is kept.
        if (section == Section::None) continue;
        held.push_back(token);
        const bool full =
            section == Section::CidChar
                ? held.size() == 2
                : held.size() == 3 || (section == Section::Codespace && held.size() == 2);
        if (!full) continue;
        const Token& low = held[0];
        // A cidchar entry is one code with its CID, so it becomes a range whose low and high are
        // that code.
        const Token& high = section == Section::CidChar ? held[0] : held[1];
        // For example <00> <FF> 1 in a cidrange passes, while <00> <FFFF> 1 fails on differing
        // widths and <FF> <00> 1 on order.
        const bool valid =
            low.kind == Token::Kind::Hex && high.kind == Token::Kind::Hex && low.byteCount >= 1 &&
            low.byteCount == high.byteCount && low.value <= high.value &&
            (section == Section::Codespace || held.back().kind == Token::Kind::Number);
        // The cap counts codespace and CID entries together; entries past it are dropped silently.
        if (valid && map->mCodespace.size() + map->mCids.size() < kMaxEntries) {
            Range range{low.value, high.value, low.byteCount, 0};
            if (section == Section::Codespace) {
                map->mCodespace.push_back(range);
            } else {
                range.cid = held.back().value;
                map->mCids.push_back(range);
            }
        }
        held.clear();
    }
    // Without a codespace range no code could match, so the map is refused.
    if (map->mCodespace.empty()) return nullptr;
    return map;
}

bool GOCodeMap::codespaceMatch(const std::string& bytes, std::size_t at, int n,
                               std::uint32_t* code) const {
    // A width that runs past the end of the bytes cannot match.
    if (at + static_cast<std::size_t>(n) > bytes.size()) return false;
    std::uint32_t value = 0;
    // Bytes are read big-endian: 0x81 0x40 gives 0x8140.
    for (int i = 0; i < n; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    // The first range of this width that holds the value wins.
    for (const Range& range : mCodespace) {
        if (range.byteCount == n && value >= range.low && value <= range.high) {
            *code = value;
            return true;
        }
    }
    return false;
}

std::uint32_t GOCodeMap::cidOf(std::uint32_t code, int byteCount) const {
    // Searching from the back lets a later entry override an earlier one: after <20> <7E> 1 and
    // then <41> <41> 500, 0x41 maps to 500 and 0x42 to 1 + (0x42 - 0x20) = 35.
    for (auto it = mCids.rbegin(); it != mCids.rend(); ++it)
        if (it->byteCount == byteCount && code >= it->low && code <= it->high)
            return it->cid + (code - it->low);
    // A code inside the codespace but in no CID range gets CID 0.
    return 0;
}

std::vector<GOCode> GOCodeMap::Codes(const std::string& bytes) const {
    std::vector<GOCode> codes;
    std::size_t at = 0;
    while (at < bytes.size()) {
        GOCode code;
        if (mIdentity) {
            // A trailing odd byte of an Identity string is dropped.
            if (at + 2 > bytes.size()) break;
            code.code = (static_cast<unsigned char>(bytes[at]) << 8) |
                        static_cast<unsigned char>(bytes[at + 1]);
            code.byteCount = 2;
            code.cid = code.code;
        } else {
            // Widths are tried from one upward, so the shortest width with a matching range
            // decides.
            int n = 1;
            while (n <= 4 && !codespaceMatch(bytes, at, n, &code.code)) ++n;
            if (n > 4) {
                // No width matched: one byte is consumed with CID 0, so the walk still moves on.
                code.code = static_cast<unsigned char>(bytes[at]);
                code.byteCount = 1;
                code.cid = 0;
            } else {
                code.byteCount = n;
                code.cid = cidOf(code.code, n);
            }
        }
        // byteCount is at least 1 in every branch, so the loop always ends.
        at += static_cast<std::size_t>(code.byteCount);
        codes.push_back(code);
    }
    return codes;
}

}  // namespace GPdf
