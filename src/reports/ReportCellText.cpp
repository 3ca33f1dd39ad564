#include "reports/ReportCellText.h"

namespace QuillonCore {

ReportCellText::ReportCellText(const ustring& text) : mText(VelSys::Uni16ToUTF8(text)) {}

ReportCellPtr ReportCellText::MakeReportCellSharedPtr(const ustring& text) {
    return std::make_shared<ReportCellText>(text);
}

void ReportCellText::GetDimensions(OutputDocument& doc, double& width, double& height) const {
    // A document that cannot measure leaves its outputs alone.
    width = 0;
    height = 0;
    doc.GetTextExtent(mText, &width, &height, true);
}

void ReportCellText::Output(OutputDocument& doc, const double& x, const double& y) const {
    doc.OutputText(x, y, mText, true);
}

}  // namespace QuillonCore
