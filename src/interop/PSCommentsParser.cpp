#include "interop/PSCommentsParser.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/velgen/Messages.h"
#include "platform/velsys/CStrings.h"
#include "platform/velsys/Progress.h"
#include "services/Localization.h"

namespace QuillonCore {

namespace {

constexpr int kEnd = -1;
constexpr int kNotPostScript = -2;
constexpr std::size_t kLineBytes = 4096;
// Size of a DOS EPS binary header; the PostScript cannot start inside it.
constexpr std::int64_t kDosHeaderBytes = 30;
constexpr unsigned kCancelInterval = 1000;

bool isSpace(int c) {
    return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == ' ';
}

bool isLineEnd(int c) {
    return c == 10 || c == 13;
}

bool startsWith(const char* line, const char* keyword) {
    return VelSys::strcompre(line, keyword) == 0;
}

// The private-data markers follow a four-byte producer tag: "%TAG_PrivateDataBegin".
bool isPrivateMarker(const char* line, std::size_t length, const char* keyword) {
    return length >= 4 && startsWith(line + 4, keyword);
}

const char* const kTrailerAnnouncements[] = {
    "QBXXMLAtEnd",
    "%DocumentNeededResources: (atend)",
    "%DocumentSuppliedResources: (atend)",
    "%DocumentCustomColors: (atend)",
    "%DocumentProcessColors: (atend)",
};

const char* const kDataBlocks[] = {"%BeginBinary:", "%BeginPhotoshop:", "%BeginData:"};

}  // namespace

PSCommentsParser::~PSCommentsParser() = default;

unsigned int PSCommentsParser::GetIBMLong() {
    unsigned int value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= unsigned(ReadByte() & 0xFF) << shift;
    return value;
}

// The working state of one Parse call.
class PSCommentsParser::Scan {
  public:
    Scan(PSCommentsParser& parser, bool stopEarly) : mParser(parser), mStopEarly(stopEarly) {}

    int run();

  private:
    bool findPostScript();
    void scanFrom(int current);
    // Each returns the byte to continue with (negative: the scan is over).
    int commentLine();
    int codeLine();

    int next();
    void moveTo(std::int64_t offset);
    void resync() { mPos = mParser.GetPosition(); }
    bool countAndCheckCancel();

    int readLine();
    bool continueHexLine();
    void handleLine(bool& endScan);
    bool skipDataBlock(const char* afterKeyword, bool mayCountLines);
    bool skipLines(std::int64_t count);
    void finishLineEnd();
    bool isTrailerAnnouncement() const;
    void append(int c);

    PSCommentsParser& mParser;
    const bool mStopEarly;
    VelSys::Progress mProgress;

    int mStart = 0;
    std::int64_t mPos = 0;
    std::int64_t mLimit = -1;  // end of the PostScript section of a DOS EPS file
    bool mInPrivateData = false;
    int mDepth = 0;
    bool mTrailerExpected = false;
    // Bytes read outside comment lines until the next cancel test.
    unsigned mUntilCancelCheck = kCancelInterval;
    bool mCanceled = false;
    // What ended the last line read: CR, LF, or kEnd (the stream, or a hex value).
    int mLineEnd = kEnd;

    char mLine[kLineBytes];
    std::size_t mLength = 0;
};

int PSCommentsParser::Parse(bool stopEarly) {
    return Scan(*this, stopEarly).run();
}

int PSCommentsParser::Scan::run() {
    if (!findPostScript()) {
        VelGen::ShowInfoMessage(VelGen::kSeverityError, VelGen::kVolatilityTransient,
                                GetLocalizedUni16String("PSIN/NOT A POSTSCRIPT FILE", ""));
        return kNotPostScript;
    }
    mParser.OnPostScriptStart();
    resync();
    scanFrom('%');
    return mStart;
}

// Reads the signature; a DOS EPS binary header is accepted once, at offset 0,
// and must point past itself into the addressable range.
bool PSCommentsParser::Scan::findPostScript() {
    for (bool headerSeen = false;;) {
        moveTo(mStart);
        const int first = next(), second = next();
        if (first == '%' && second == '!') return true;
        if (headerSeen || first != 0xC5 || second != 0xD0 || next() != 0xD3 || next() != 0xC6)
            return false;
        headerSeen = true;
        const std::int64_t offset = mParser.GetIBMLong();
        const std::int64_t length = mParser.GetIBMLong();
        if (offset < kDosHeaderBytes || offset > INT_MAX) return false;
        mStart = int(offset);
        // The preview follows the PostScript section: the section ends the stream.
        if (length > 0 && offset + length <= INT_MAX) mLimit = offset + length;
    }
}

void PSCommentsParser::Scan::scanFrom(int current) {
    while (current >= 0) {
        if (current == '%')
            current = commentLine();
        else if (isSpace(current))
            current = next();
        else
            current = codeLine();
    }
}

int PSCommentsParser::Scan::next() {
    if (mLimit >= 0 && mPos >= mLimit) return kEnd;
    const int c = mParser.ReadByte();
    if (c < 0) return kEnd;
    ++mPos;
    return c & 0xFF;
}

void PSCommentsParser::Scan::moveTo(std::int64_t offset) {
    mParser.SetPosition(int(offset));
    mPos = offset;
}

// Every 1000 bytes read outside comment lines the host may cancel the scan.
bool PSCommentsParser::Scan::countAndCheckCancel() {
    if (--mUntilCancelCheck > 0) return true;
    mUntilCancelCheck = kCancelInterval;
    mCanceled = mProgress.isCanceled();
    return !mCanceled;
}

int PSCommentsParser::Scan::codeLine() {
    if (mStopEarly && !mTrailerExpected) return kEnd;
    for (;;) {
        const int c = next();
        if (c < 0 || !countAndCheckCancel()) return kEnd;
        if (isLineEnd(c)) return next();
    }
}

int PSCommentsParser::Scan::commentLine() {
    int ender = readLine();
    if (ender >= 0 && std::strstr(mLine, ": <") && mLine[mLength - 1] != '>' && !continueHexLine())
        ender = kEnd;
    bool endScan = ender < 0 || mCanceled;
    handleLine(endScan);
    return endScan ? kEnd : next();
}

// Reads up to the line end; mLineEnd tells what ended it. Returns the ender
// or kEnd when the stream ended inside the line.
int PSCommentsParser::Scan::readLine() {
    mLength = 0;
    mLine[0] = 0;
    int c;
    while ((c = next()) >= 0 && !isLineEnd(c)) append(c);
    mLineEnd = c;
    return c;
}

// "%Colors: <0011" + "%2233>": the hex data goes on over the following lines
// (CR, LF and "%" dropped) until the ">" arrives.
bool PSCommentsParser::Scan::continueHexLine() {
    for (;;) {
        const int c = next();
        if (c < 0 || !countAndCheckCancel()) return false;
        if (isLineEnd(c) || c == '%') continue;
        append(c);
        if (c == '>') {
            mLineEnd = kEnd;
            return true;
        }
    }
}

// The first 4094 bytes are kept; the last position holds the latest byte,
// so a cut "...: <...>" line still ends in ">".
void PSCommentsParser::Scan::append(int c) {
    if (mLength < kLineBytes - 1) ++mLength;
    mLine[mLength - 1] = char(c);
    mLine[mLength] = 0;
}

bool PSCommentsParser::Scan::isTrailerAnnouncement() const {
    for (const char* keyword : kTrailerAnnouncements)
        if (startsWith(mLine, keyword)) return true;
    return false;
}

void PSCommentsParser::Scan::handleLine(bool& endScan) {
    if (isPrivateMarker(mLine, mLength, "PrivateDataEnd")) {
        mInPrivateData = false;
        return;
    }
    if (mInPrivateData) return;
    for (const char* keyword : kDataBlocks) {
        if (startsWith(mLine, keyword)) {
            const bool mayCountLines = keyword == kDataBlocks[2];
            if (!endScan && !skipDataBlock(mLine + std::strlen(keyword), mayCountLines))
                endScan = true;
            return;
        }
    }
    if (mDepth <= 0 && isTrailerAnnouncement()) {
        mTrailerExpected = true;
        return;
    }
    if (mStopEarly && mDepth <= 0 && startsWith(mLine, "%EOF")) {
        endScan = true;
        return;
    }
    if (isPrivateMarker(mLine, mLength, "PrivateDataBegin")) {
        mInPrivateData = true;
        return;
    }
    if (startsWith(mLine, "%BeginDocument")) ++mDepth;
    if (startsWith(mLine, "%EndDocument")) --mDepth;
    mParser.OnComment(mLine);
    resync();
}

// "%%BeginBinary: n" and its kin: n bytes of data follow the line (after its
// CR LF as a whole). "%%BeginData: n Hex Lines" counts lines instead.
// Returns false when the scan is over.
bool PSCommentsParser::Scan::skipDataBlock(const char* afterKeyword, bool mayCountLines) {
    const char* p = afterKeyword;
    while (*p == ' ' || *p == '\t') ++p;
    constexpr std::int64_t kPastAnyStream = std::int64_t(INT_MAX) + 1;
    std::int64_t count = 0;
    for (; *p >= '0' && *p <= '9'; ++p) count = std::min(count * 10 + (*p - '0'), kPastAnyStream);
    finishLineEnd();
    if (count <= 0) return true;
    if (mayCountLines && std::strstr(p, " Lines")) return skipLines(count);
    const std::int64_t target = mPos + count;
    if (target > INT_MAX) return false;
    moveTo(target);
    return true;
}

bool PSCommentsParser::Scan::skipLines(std::int64_t count) {
    for (; count > 0; --count) {
        int c;
        do {
            c = next();
            if (c < 0 || !countAndCheckCancel()) return false;
        } while (!isLineEnd(c));
        mLineEnd = c;
        finishLineEnd();
    }
    return true;
}

// After a CR, an LF belongs to the same line end.
void PSCommentsParser::Scan::finishLineEnd() {
    if (mLineEnd != 13) return;
    mLineEnd = kEnd;
    const std::int64_t at = mPos;
    const int c = next();
    if (c >= 0 && c != 10) moveTo(at);
}

}  // namespace QuillonCore
