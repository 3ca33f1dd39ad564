#pragma once
// A colour patch (its CMYK value in percent) followed by a text. Documents
// without colour show the text alone.

#include <string>

#include "reports/ReportCell.h"

namespace QuillonCore {

class ReportCellColorPatchText : public ReportCell {
  public:
    static constexpr double kPatchSize = 10;
    static constexpr double kTextOffset = 20;

    ReportCellColorPatchText(unsigned char cyan, unsigned char magenta, unsigned char yellow,
                             unsigned char black, const ustring& text);
    static ReportCellPtr MakeReportCellSharedPtr(unsigned char cyan, unsigned char magenta,
                                                 unsigned char yellow, unsigned char black,
                                                 const ustring& text);

    void GetDimensions(OutputDocument& doc, double& width, double& height) const override;
    void Output(OutputDocument& doc, const double& x, const double& y) const override;

  private:
    unsigned char mCyan, mMagenta, mYellow, mBlack;  // percent
    std::string mText;                               // UTF-8
};

}  // namespace QuillonCore
