#include "PreflightReport.h"

#include <cmath>
#include <cstdio>

#include "platform/velsys/DisplayPath.h"
#include "reports/ReportCellColorPatchText.h"
#include "reports/ReportCellText.h"
#include "reports/ReportWriter.h"

namespace Quillon {

namespace {

using QuillonCore::OutputDocument;
using QuillonCore::ReportCellPtr;

constexpr double kThumbnailSide = 96;  // points
// The writer's rows are never lower than this in a PDF report; a thumbnail
// reserves enough of them below its own.
constexpr double kSmallestRow = 10;

// A picture hanging down from its row: it does not raise the report's row
// height (every row would grow), the report leaves empty rows under it.
class ThumbnailCell : public QuillonCore::ReportCell {
  public:
    explicit ThumbnailCell(QuillonCore::PixelBuffer pixels) : mPixels(std::move(pixels)) {
        const double longer = double(std::max(mPixels.GetWidth(), mPixels.GetHeight()));
        mWidth = longer > 0 ? kThumbnailSide * mPixels.GetWidth() / longer : 0;
        mHeight = longer > 0 ? kThumbnailSide * mPixels.GetHeight() / longer : 0;
    }
    void GetDimensions(OutputDocument& doc, double& width, double& height) const override {
        width = doc.GetCapabilities() & OutputDocument::CAPABILITY_COLOR ? mWidth : 0;
        height = 0;
    }
    void Output(OutputDocument& doc, const double& x, const double& y) const override {
        if (doc.GetCapabilities() & OutputDocument::CAPABILITY_COLOR)
            doc.DrawImage(x, y + kSmallestRow - mHeight, mWidth, mHeight, mPixels);
    }
    static int RowsBelow() { return int(std::ceil(kThumbnailSide / kSmallestRow)); }

  private:
    QuillonCore::PixelBuffer mPixels;
    double mWidth = 0, mHeight = 0;
};

ustring U(const std::string& utf8) {
    return VelSys::UTF8ToUni16(utf8);
}

ReportCellPtr Text(const std::string& utf8) {
    return QuillonCore::ReportCellText::MakeReportCellSharedPtr(U(utf8));
}

std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

void AddImageSection(QuillonCore::ReportWriter& report, const ImageFacts& facts, bool pdf) {
    const std::string name =
        VelSys::DisplayPath(facts.path.substr(facts.path.find_last_of('/') + 1));
    report.AddSection(U(name));
    report.SetColumnHeaders({U("Property"), U("Value")});
    if (pdf && facts.thumbnail.GetWidth() > 0) {
        report.AddRow({Text("Thumbnail"), std::make_shared<ThumbnailCell>(facts.thumbnail)});
        for (int i = 0; i < ThumbnailCell::RowsBelow(); ++i) report.AddRow({});
    }
    auto row = [&](const std::string& key, const std::string& value) {
        report.AddRow({Text(key), Text(value)});
    };
    row("File type", facts.type);
    if (!facts.readable) {
        row("Status", "cannot be read");
        return;
    }
    if (facts.damaged) row("Status", "damaged (corrupt or missing image data)");
    row("Size in pixels", std::to_string(facts.width) + " x " + std::to_string(facts.height));
    if (facts.ppi > 0) {
        row("Size at resolution", Format("%.1f", facts.width / facts.ppi * 25.4) + " x " +
                                      Format("%.1f mm", facts.height / facts.ppi * 25.4));
    }
    row("Resolution",
        Format("%g ppi", facts.ppi) + (facts.resolutionMissing ? " (none stored)" : ""));
    row("Colour model", facts.colourModel);
    row("Bit depth",
        std::to_string(facts.bitsPerSample) + " bits x " + std::to_string(facts.samplesPerPixel));
    row("Compression", facts.compression);
    row("ICC profile",
        facts.iccProfileLength ? std::to_string(facts.iccProfileLength) + " bytes" : "none");
    row("Clipping path", facts.clippingPathName.empty() ? "none" : facts.clippingPathName);
    for (const ImageFacts::Channel& channel : facts.channels) {
        if (!channel.hasCMYK) {
            row("Channel", channel.name);
            continue;
        }
        const std::string cmyk =
            "C" + std::to_string(channel.cmyk[0]) + " M" + std::to_string(channel.cmyk[1]) + " Y" +
            std::to_string(channel.cmyk[2]) + " K" + std::to_string(channel.cmyk[3]);
        report.AddRow(
            {Text("Separation"), QuillonCore::ReportCellColorPatchText::MakeReportCellSharedPtr(
                                     channel.cmyk[0], channel.cmyk[1], channel.cmyk[2],
                                     channel.cmyk[3], U(channel.name + "  " + cmyk))});
    }
}

}  // namespace

bool WritePreflightReport(const std::vector<ImageFacts>& images, const std::string& title,
                          const std::string& out, int& pages) {
    const bool pdf = !(out.size() >= 4 && out.compare(out.size() - 4, 4, ".txt") == 0);
    QuillonCore::ReportWriter report(pdf ? QuillonCore::ReportWriter::REPORT_PDF
                                         : QuillonCore::ReportWriter::REPORT_TEXT);
    report.SetPageNumbers(true);
    report.SetTitle(U(title));
    report.SetLeftAlignedSubTitle(
        U(std::to_string(images.size()) + (images.size() == 1 ? " image" : " images")));
    for (const ImageFacts& facts : images) AddImageSection(report, facts, pdf);
    const bool saved = report.Save(VelSys::FileSpec(out));
    pages = report.GetPageCount();
    return saved;
}

}  // namespace Quillon
