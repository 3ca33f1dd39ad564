#pragma once
// Reports as plain text: a grid of 6-point columns and 12-point rows, 68 rows
// a page, all pages in one array of lines. Only horizontal lines are drawn,
// as rows of dashes.

#include <string>
#include <vector>

#include "reports/OutputDocument.h"

namespace QuillonCore {

class OutputDocumentText : public OutputDocument {
  public:
    static constexpr int kRowsPerPage = 68;
    // Far beyond any report; they keep hostile coordinates and sizes from
    // growing the grid without end.
    static constexpr long long kMaxRows = 68LL * 100000;
    static constexpr long long kMaxColumns = 100000;

    bool Initialize() override;
    bool Save(const VelSys::FileSpec& file) override;
    // Advances the page; returns false all the same (callers rely on it).
    bool NewPage() override;
    bool OutputText(double x, double y, const ustring& text) override;
    bool OutputText(double x, double y, const std::string& text, bool isUTF8) override;
    bool MoveTo(double x, double y) override;
    bool LineTo(double x, double y) override;
    bool SetTextSize(double size) override;
    bool SetTextAlignment(tagALIGNMENT alignment) override;
    bool SetTextUnderline(tagUNDERLINE underline) override;
    tagCAPABILITIES GetCapabilities() override { return static_cast<tagCAPABILITIES>(0x6D); }
    bool GetTextExtent(const std::string& text, double* width, double* height,
                       bool isUTF8) override;

    // Writes s at a grid cell; false (nothing written) outside the grid.
    bool OutputTextInt(int column, int row, const std::string& s);
    // Dashes from first to last column, both included (swapped when reversed).
    bool DrawHorizontalLine(int row, int firstColumn, int lastColumn);
    bool DrawVerticalLine(int, int, int) { return false; }
    // The grid cell of a coordinate; -1 when it lies outside the grid or is not finite.
    int CoXToInt(double x) const;
    int CoYToInt(double y) const;

    const std::vector<std::string>& GetLines() const { return mLines; }

  private:
    std::vector<std::string> mLines;
    int mPage = 0;
    double mX = 0;
    double mY = 0;
    int mAlignment = ALIGN_LEFT;
    int mUnderline = UNDERLINE_NONE;
    double mTextSize = 12.0;
};

}  // namespace QuillonCore
