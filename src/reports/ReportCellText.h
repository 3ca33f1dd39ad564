#pragma once
// A cell of text.

#include <string>

#include "reports/ReportCell.h"

namespace QuillonCore {

class ReportCellText : public ReportCell {
  public:
    explicit ReportCellText(const ustring& text);
    static ReportCellPtr MakeReportCellSharedPtr(const ustring& text);

    void GetDimensions(OutputDocument& doc, double& width, double& height) const override;
    void Output(OutputDocument& doc, const double& x, const double& y) const override;

  private:
    std::string mText;  // UTF-8
};

}  // namespace QuillonCore
