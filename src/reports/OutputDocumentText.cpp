#include "reports/OutputDocumentText.h"

#include <cmath>

#include "platform/velsys/OutputFile.h"
#include "platform/velsys/fil.h"

namespace QuillonCore {

namespace {

// trunc(value) when it lies in [0, limit]; -1 otherwise (NaN included).
long long GridIndex(double value, long long limit) {
    if (!(value > -1.0 && value < double(limit) + 1.0)) return -1;
    long long index = static_cast<long long>(std::trunc(value));
    return index >= 0 && index <= limit ? index : -1;
}

ustring Decode(const std::string& text, bool isUTF8) {
    return VelSys::UTF8ToUni16(isUTF8 ? text : VelSys::PlatformToUTF8(text));
}

std::string Encode(const ustring& text, bool isUTF8) {
    std::string utf8 = VelSys::Uni16ToUTF8(text);
    return isUTF8 ? utf8 : VelSys::UTF8ToPlatform(utf8);
}

}  // namespace

bool OutputDocumentText::Initialize() {
    mPage = 0;
    return true;
}

bool OutputDocumentText::NewPage() {
    ++mPage;
    return false;
}

int OutputDocumentText::CoXToInt(double x) const {
    return static_cast<int>(GridIndex(x / 6, kMaxColumns));
}

int OutputDocumentText::CoYToInt(double y) const {
    return static_cast<int>(GridIndex(mPage * double(kRowsPerPage) + (800 - y) / 12, kMaxRows));
}

bool OutputDocumentText::OutputTextInt(int column, int row, const std::string& s) {
    if (column < 0 || row < 0 || row > kMaxRows ||
        column + static_cast<long long>(s.size()) > kMaxColumns)
        return false;
    if (mLines.size() < std::size_t(row) + 1) mLines.resize(std::size_t(row) + 1);
    std::string& line = mLines[row];
    const std::size_t length = line.size();
    const std::size_t col = std::size_t(column);
    if (length == 0) {
        line.append(col, ' ');
    } else if (length >= col + s.size()) {
        line.resize(col);
    } else if (length < col) {
        line.append(col - length, ' ');
    }
    // Otherwise the line ends inside the span of s and is kept as it is.
    line += s;
    return true;
}

bool OutputDocumentText::DrawHorizontalLine(int row, int firstColumn, int lastColumn) {
    if (firstColumn > lastColumn) std::swap(firstColumn, lastColumn);
    if (firstColumn < 0 || static_cast<long long>(lastColumn) >= kMaxColumns) return false;
    return OutputTextInt(firstColumn, row,
                         std::string(std::size_t(lastColumn - firstColumn) + 1, '-'));
}

bool OutputDocumentText::OutputText(double x, double y, const ustring& text) {
    return OutputText(x, y, VelSys::Uni16ToUTF8(text), true);
}

bool OutputDocumentText::OutputText(double x, double y, const std::string& text, bool isUTF8) {
    if (!std::isfinite(mTextSize) || !std::isfinite(x) || !std::isfinite(y)) return false;
    const double factor = std::trunc(mTextSize / 12);
    ustring units = Decode(text, isUTF8);
    if (factor > 1 && !units.empty()) {
        if ((factor - 1) * double(units.size() - 1) + double(units.size()) > double(kMaxColumns))
            return false;
        const std::size_t gap = std::size_t(factor) - 1;
        ustring spread;
        for (std::size_t i = 0; i < units.size(); ++i) {
            spread += units[i];
            if (i + 1 < units.size()) spread.append(gap, u' ');
        }
        units = std::move(spread);
    }
    const long long n = static_cast<long long>(units.size());
    long long column = CoXToInt(x);
    const int row = CoYToInt(y);
    if (column < 0 || row < 0) return false;
    if (mAlignment == ALIGN_CENTERED) column = std::max(0LL, column - n / 2);
    if (mAlignment == ALIGN_RIGHT) column = std::max(0LL, column - n);
    if (!OutputTextInt(int(column), row, Encode(units, isUTF8))) return false;
    if (mUnderline == UNDERLINE_SINGLE || mUnderline == UNDERLINE_DOUBLE) {
        OutputTextInt(int(column), row + 1,
                      std::string(std::size_t(n), mUnderline == UNDERLINE_SINGLE ? '-' : '='));
    }
    return true;
}

bool OutputDocumentText::MoveTo(double x, double y) {
    mX = x;
    mY = y;
    return true;
}

bool OutputDocumentText::LineTo(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y) || y != mY || x == mX) return false;
    const int row = CoYToInt(y);
    const int from = CoXToInt(x);
    const int to = CoXToInt(mX);
    if (row < 0 || from < 0 || to < 0) return false;
    return DrawHorizontalLine(row + 1, std::min(from, to), std::max(from, to));
}

bool OutputDocumentText::SetTextSize(double size) {
    mTextSize = size;
    return true;
}

bool OutputDocumentText::SetTextAlignment(tagALIGNMENT alignment) {
    mAlignment = alignment;
    return true;
}

bool OutputDocumentText::SetTextUnderline(tagUNDERLINE underline) {
    mUnderline = underline;
    return true;
}

bool OutputDocumentText::GetTextExtent(const std::string& text, double* width, double* height,
                                       bool isUTF8) {
    if (!width || !height) return false;
    const double factor =
        std::isfinite(mTextSize) ? std::max(1.0, std::trunc(mTextSize / 12)) : 1.0;
    *width = factor * double(Decode(text, isUTF8).size()) * 6;
    *height = mTextSize;
    return true;
}

bool OutputDocumentText::Save(const VelSys::FileSpec& file) {
    // Through the library's output rule: a failed save never leaves a cut
    // file under the real name, nor replaces what the name showed.
    VelSys::OutputFile output;
    VelSys::fil out;
    VelSys::errtyp error{};
    if (!file.IsValid() || !output.Begin(file.GetPathUtf8(), nullptr) ||
        VelSys::saveFile(&out, &error, VelSys::FileSpec(output.GetWritePath())) != 0)
        return false;
    std::size_t end = mLines.size();
    while (end > 0 && mLines[end - 1].empty()) --end;
    if (end == 0) VelSys::filwri8sub(&out, '\n');
    for (std::size_t i = 0; i < end; ++i) {
        VelSys::filwri(&out, reinterpret_cast<const unsigned char*>(mLines[i].data()),
                       int(mLines[i].size()));
        VelSys::filwri8sub(&out, '\n');
    }
    return out.Close() == 0 && output.Commit(nullptr);
}

}  // namespace QuillonCore
