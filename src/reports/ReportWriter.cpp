#include "reports/ReportWriter.h"

#include <algorithm>
#include <numeric>

#include "reports/OutputDocumentPDF.h"
#include "reports/OutputDocumentText.h"

namespace QuillonCore {

namespace {

constexpr double kPageWidth = 595;
constexpr double kCentre = 297.5;
// The layout starts 812 points up on a PDF page. A text report starts at
// 800, the grid's first row, so that a subtitle without a title still has a
// row (and the top row of each page is free for its number).
constexpr double kPdfTop = 812;
constexpr double kTextTop = 800;

}  // namespace

// One pass of laying the report out on a document.
class ReportWriter::Layout {
  public:
    Layout(const ReportWriter& report, OutputDocument& doc)
        : mReport(report),
          mDoc(doc),
          mRowH(report.mRowHeight),
          mTop(report.mType == REPORT_PDF ? kPdfTop : kTextTop),
          mLines(doc.GetCapabilities() & OutputDocument::CAPABILITY_LINES) {}

    int Run() {
        double width = 0, height = 0;
        mDoc.GetTextExtent("m", &width, &height, false);
        mM = width;
        mY = mTop;
        StartPage();
        Titles();
        mDoc.SetTextAlignment(OutputDocument::ALIGN_LEFT);
        for (std::size_t i = 0; i < mReport.mSections.size(); ++i)
            Section(mReport.mSections[i], i == 0);
        return mPage;
    }

  private:
    void StartPage() {
        ++mPage;
        if (!mReport.mPageNumbers) return;
        const std::string number = "Page " + std::to_string(mPage);
        mDoc.SetTextSize(9);
        mDoc.SetTextAlignment(OutputDocument::ALIGN_RIGHT);
        mDoc.OutputText(kPageWidth - 4 * mM, mReport.mType == REPORT_PDF ? kPdfTop + 10 : kTextTop,
                        number, true);
        mDoc.SetTextAlignment(OutputDocument::ALIGN_LEFT);
        mDoc.SetTextSize(12);
    }

    void NewPage() {
        mDoc.NewPage();
        mY = mTop;
        StartPage();
    }

    void Titles() {
        if (!mReport.mTitle.empty()) {
            mDoc.SetTextSize(24);
            mDoc.SetTextAlignment(OutputDocument::ALIGN_CENTERED);
            mY -= mRowH;
            mDoc.OutputText(kCentre, mY, mReport.mTitle);
            mY -= 2 * mRowH;
        }
        mDoc.SetTextSize(18);
        bool any = false;
        const std::pair<const ustring*, std::pair<OutputDocument::tagALIGNMENT, double>>
            subtitles[] = {
                {&mReport.mLeftSubTitle, {OutputDocument::ALIGN_LEFT, 4 * mM}},
                {&mReport.mCenteredSubTitle, {OutputDocument::ALIGN_CENTERED, kCentre}},
                {&mReport.mRightSubTitle, {OutputDocument::ALIGN_RIGHT, kPageWidth - 4 * mM}},
            };
        for (const auto& [text, where] : subtitles) {
            if (text->empty()) continue;
            mDoc.SetTextAlignment(where.first);
            mDoc.OutputText(where.second, mY, *text);
            any = true;
        }
        if (any) {
            mDoc.MoveTo(4 * mM, mY - 0.9 * mRowH);
            mDoc.LineTo(kPageWidth - 4 * mM, mY - 0.9 * mRowH);
            mY -= 2 * mRowH;
        }
    }

    static double Width(const ReportWriter::Section& section, std::size_t column) {
        return column < section.widths.size() ? section.widths[column] : 0;
    }

    void Headers(const ReportWriter::Section& section) {
        double x = 6 * mM;
        for (std::size_t i = 0; i < section.headers.size(); ++i) {
            mDoc.OutputText(x, mY, section.headers[i], true);
            x += Width(section, i) + 2 * mM;
        }
    }

    void Section(const ReportWriter::Section& section, bool first) {
        const double needed = 4 * mRowH + (mLines ? 1 : 0);
        if (needed > mY || (mY != mTop && mReport.mStartSectionOnNewPage && !first)) NewPage();
        mDoc.SetTextSize(18);
        mY -= mRowH;
        mDoc.OutputText(4 * mM, mY, section.name, true);
        mDoc.SetTextSize(12);
        mY -= 2 * mRowH;
        Headers(section);
        if (mLines) {
            const double sum = std::accumulate(section.widths.begin(), section.widths.end(), 0.0);
            const double gaps =
                section.widths.empty() ? 0 : double(section.widths.size() - 1) * 2 * mM;
            mDoc.MoveTo(6 * mM, mY - 0.5 * mRowH);
            mDoc.LineTo(6 * mM + sum + gaps, mY - 0.5 * mRowH);
            mY -= mRowH;
        }
        for (const auto& row : section.rows) Row(section, row);
    }

    void Row(const ReportWriter::Section& section, const std::vector<ReportCellPtr>& row) {
        if (mRowH > mY) {
            NewPage();
            if (mReport.mRepeatColumnHeaders) {
                mY -= mRowH;
                Headers(section);
            }
        }
        mY -= mRowH;
        double x = 6 * mM;
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (row[j]) row[j]->Output(mDoc, x, mY);
            x += Width(section, j) + 2 * mM;
        }
    }

    const ReportWriter& mReport;
    OutputDocument& mDoc;
    const double mRowH;
    const double mTop;
    const bool mLines;
    double mM = 0;
    double mY = 0;
    int mPage = 0;
};

ReportWriter::ReportWriter(ReportDocumentType type)
    : mType(type == REPORT_PDF ? REPORT_PDF : REPORT_TEXT), mDocument(MakeDocument()) {}

ReportWriter::~ReportWriter() = default;

std::unique_ptr<OutputDocument> ReportWriter::MakeDocument() const {
    std::unique_ptr<OutputDocument> doc;
    if (mType == REPORT_PDF) {
        doc = std::make_unique<OutputDocumentPDF>();
    } else {
        doc = std::make_unique<OutputDocumentText>();
    }
    doc->Initialize();
    return doc;
}

void ReportWriter::AddSection(const ustring& name) {
    mSections.push_back({VelSys::Uni16ToUTF8(name), {}, {}, {}});
}

ReportWriter::Section& ReportWriter::LastSection() {
    if (mSections.empty()) AddSection(ustring());
    return mSections.back();
}

void ReportWriter::SetHeaders(Section& section, const std::vector<std::string>& headers) {
    section.widths.assign(headers.size(), 0.0);
    section.headers = headers;
    double tallest = 0;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        double width = 0, height = 0;
        mDocument->GetTextExtent(headers[i], &width, &height, true);
        section.widths[i] = std::max(section.widths[i], width);
        tallest = std::max(tallest, height);
    }
    mRowHeight = std::max(mRowHeight, tallest);
}

void ReportWriter::SetColumnHeaders(const std::vector<ustring>& headers) {
    std::vector<std::string> utf8;
    for (const ustring& header : headers) utf8.push_back(VelSys::Uni16ToUTF8(header));
    SetHeaders(LastSection(), utf8);
}

void ReportWriter::AddRow(const std::vector<ReportCellPtr>& row) {
    Section& section = LastSection();
    if (section.widths.size() < row.size()) {
        std::vector<std::string> headers = section.headers;
        headers.resize(row.size());
        std::vector<double> widths = section.widths;
        SetHeaders(section, headers);
        for (std::size_t i = 0; i < widths.size(); ++i)
            section.widths[i] = std::max(section.widths[i], widths[i]);
    }
    for (std::size_t j = 0; j < row.size(); ++j) {
        if (!row[j]) continue;
        double width = 0, height = 0;
        row[j]->GetDimensions(*mDocument, width, height);
        section.widths[j] = std::max(section.widths[j], width);
        mRowHeight = std::max(mRowHeight, height);
    }
    section.rows.push_back(row);
}

bool ReportWriter::Save(const VelSys::FileSpec& file) {
    std::unique_ptr<OutputDocument> doc = MakeDocument();
    mPageCount = Layout(*this, *doc).Run();
    return doc->Save(file);
}

}  // namespace QuillonCore
