#include "reports/ReportCellColorPatchText.h"

#include <algorithm>

namespace QuillonCore {

ReportCellColorPatchText::ReportCellColorPatchText(unsigned char cyan, unsigned char magenta,
                                                   unsigned char yellow, unsigned char black,
                                                   const ustring& text)
    : mCyan(cyan),
      mMagenta(magenta),
      mYellow(yellow),
      mBlack(black),
      mText(VelSys::Uni16ToUTF8(text)) {}

ReportCellPtr ReportCellColorPatchText::MakeReportCellSharedPtr(unsigned char cyan,
                                                                unsigned char magenta,
                                                                unsigned char yellow,
                                                                unsigned char black,
                                                                const ustring& text) {
    return std::make_shared<ReportCellColorPatchText>(cyan, magenta, yellow, black, text);
}

void ReportCellColorPatchText::GetDimensions(OutputDocument& doc, double& width,
                                             double& height) const {
    width = 0;
    height = 0;
    doc.GetTextExtent(mText, &width, &height, true);
    if (doc.GetCapabilities() & OutputDocument::CAPABILITY_COLOR) {
        width += kTextOffset;
        height = std::max(height, kPatchSize);
    }
}

void ReportCellColorPatchText::Output(OutputDocument& doc, const double& x, const double& y) const {
    double textX = x;
    if (doc.GetCapabilities() & OutputDocument::CAPABILITY_COLOR) {
        doc.SetFillColorCMYK(mCyan / 100.0, mMagenta / 100.0, mYellow / 100.0, mBlack / 100.0);
        doc.DrawRectangle(x, y, kPatchSize, kPatchSize);
        textX += kTextOffset;
    }
    doc.OutputText(textX, y, mText, true);
}

}  // namespace QuillonCore
