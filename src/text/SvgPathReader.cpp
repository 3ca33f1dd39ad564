#include "text/SvgPathReader.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/velsys/Arithmetic.h"

namespace QuillonCore {

namespace {

struct SvgPoint {
    double x = 0;
    double y = 0;
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the data left to right; every read stays inside the view.
class PathDataParser {
  public:
    PathDataParser(std::string_view data, double scale, std::string& error)
        : mData(data), mScale(scale), mError(error), mPath(VelDB::patbeg()) {}

    VelDB::ObjectPtr<VelDB::Path> run();

  private:
    bool command(char letter);
    bool moveTo(bool relative);
    bool lineTo(bool relative);
    bool curveTo(bool relative);
    void closePath();

    void skipSpaces() {
        while (mAt < mData.size() && isSpace(mData[mAt])) ++mAt;
    }
    // Spaces with at most one comma among them.
    void skipSeparator() {
        skipSpaces();
        if (mAt < mData.size() && mData[mAt] == ',') {
            ++mAt;
            skipSpaces();
        }
    }
    bool atNumber() const {
        if (mAt >= mData.size()) return false;
        const char c = mData[mAt];
        return isDigit(c) || c == '+' || c == '-' || c == '.';
    }
    bool number(double& value);
    bool pair(bool relative, SvgPoint& point);
    bool fail(const std::string& what) {
        mError = what + " at offset " + std::to_string(mAt);
        return false;
    }

    int modelV(const SvgPoint& p) const { return VelSys::iround(p.y * mScale); }
    int modelH(const SvgPoint& p) const { return VelSys::iround(p.x * mScale); }
    void startContourIfNeeded();

    std::string_view mData;
    double mScale;
    std::string& mError;
    std::size_t mAt = 0;
    VelDB::ObjectPtr<VelDB::Path> mPath;
    SvgPoint mCurrent;
    SvgPoint mStart;
    bool mContourOpen = false;
};

VelDB::ObjectPtr<VelDB::Path> PathDataParser::run() {
    if (!(mScale > 0) || !std::isfinite(mScale)) {
        mError = "the scale must be finite and above 0";
        return nullptr;
    }
    skipSpaces();
    if (mAt == mData.size()) {
        mError = "empty path data";
        return nullptr;
    }
    char repeat = 0;
    while (skipSpaces(), mAt < mData.size()) {
        char letter = mData[mAt];
        if (std::isalpha(static_cast<unsigned char>(letter))) {
            ++mAt;
        } else if (repeat == 0) {
            fail("path data must start with a moveto (M or m)");
            return nullptr;
        } else if (!atNumber() && letter != ',') {
            fail("unexpected character");
            return nullptr;
        } else if (repeat == 'Z' || repeat == 'z') {
            fail("a number after closepath");
            return nullptr;
        } else {
            letter = repeat;  // the same command again, its letter left out
        }
        if (!mPath->hasPoints() && letter != 'M' && letter != 'm') {
            fail(std::string("path data must start with a moveto, not '") + letter + "'");
            return nullptr;
        }
        if (!command(letter)) return nullptr;
        // Pairs after a moveto are linetos of the same kind.
        repeat = letter == 'M' ? 'L' : letter == 'm' ? 'l' : letter;
    }
    if (mContourOpen) VelDB::patend(mPath.get());
    return std::move(mPath);
}

bool PathDataParser::command(char letter) {
    switch (letter) {
        case 'M':
        case 'm':
            return moveTo(letter == 'm');
        case 'L':
        case 'l':
            return lineTo(letter == 'l');
        case 'C':
        case 'c':
            return curveTo(letter == 'c');
        case 'Z':
        case 'z':
            closePath();
            return true;
        default:
            --mAt;
            return fail(std::string("unsupported path command '") + letter +
                        "' (M, L, C and Z are read)");
    }
}

bool PathDataParser::number(double& value) {
    skipSeparator();
    const std::size_t begin = mAt;
    std::size_t at = mAt;
    if (at < mData.size() && (mData[at] == '+' || mData[at] == '-')) ++at;
    const std::size_t digitsFrom = at;
    while (at < mData.size() && isDigit(mData[at])) ++at;
    std::size_t digits = at - digitsFrom;
    if (at < mData.size() && mData[at] == '.') {
        const std::size_t fractionFrom = ++at;
        while (at < mData.size() && isDigit(mData[at])) ++at;
        digits += at - fractionFrom;
    }
    if (digits == 0) return fail("a number expected");
    if (at < mData.size() && (mData[at] == 'e' || mData[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < mData.size() && (mData[exponent] == '+' || mData[exponent] == '-'))
            ++exponent;
        if (exponent < mData.size() && isDigit(mData[exponent])) {
            at = exponent;
            while (at < mData.size() && isDigit(mData[at])) ++at;
        }
    }
    // from_chars is locale-free but does not take a leading '+'.
    const std::size_t parseFrom = mData[begin] == '+' ? begin + 1 : begin;
    const char* first = mData.data() + parseFrom;
    const char* last = mData.data() + at;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || !std::isfinite(value))
        return fail("number out of range");
    mAt = at;
    return true;
}

bool PathDataParser::pair(bool relative, SvgPoint& point) {
    if (!number(point.x) || !number(point.y)) return false;
    if (relative) {
        point.x += mCurrent.x;
        point.y += mCurrent.y;
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) return fail("number out of range");
    }
    return true;
}

// After a closepath a drawing command goes on from the closed contour's
// start, in a new contour.
void PathDataParser::startContourIfNeeded() {
    if (mContourOpen) return;
    VelDB::patlin(mPath.get(), modelV(mCurrent), modelH(mCurrent));
    mStart = mCurrent;
    mContourOpen = true;
}

bool PathDataParser::moveTo(bool relative) {
    SvgPoint to;
    if (!pair(relative, to)) return false;
    if (mContourOpen) VelDB::patend(mPath.get());
    mContourOpen = false;
    mCurrent = to;
    startContourIfNeeded();
    return true;
}

bool PathDataParser::lineTo(bool relative) {
    SvgPoint to;
    if (!pair(relative, to)) return false;
    startContourIfNeeded();
    VelDB::patlin(mPath.get(), modelV(to), modelH(to));
    mCurrent = to;
    return true;
}

bool PathDataParser::curveTo(bool relative) {
    SvgPoint c1, c2, to;
    if (!pair(relative, c1) || !pair(relative, c2) || !pair(relative, to)) return false;
    startContourIfNeeded();
    VelDB::patbez(mPath.get(), modelV(c1), modelH(c1), modelV(c2), modelH(c2), modelV(to),
                  modelH(to));
    mCurrent = to;
    return true;
}

void PathDataParser::closePath() {
    if (mContourOpen) VelDB::patendclo(mPath.get());
    mContourOpen = false;
    mCurrent = mStart;
}

}  // namespace

VelDB::ObjectPtr<VelDB::Path> SvgPathReader::Read(std::string_view data, double scale,
                                                  std::string& error) {
    error.clear();
    return PathDataParser(data, scale, error).run();
}

}  // namespace QuillonCore
