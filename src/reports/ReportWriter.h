#pragma once
// A report: a title, up to three subtitles and sections of table rows, laid
// out on a PDF or plain-text document when saved. Everything is measured
// through the document, so one layout serves both kinds.

#include <memory>
#include <string>
#include <vector>

#include "reports/OutputDocument.h"
#include "reports/ReportCell.h"

namespace QuillonCore {

class ReportWriter {
  public:
    // Any value other than REPORT_PDF makes a text report.
    enum ReportDocumentType : int { REPORT_PDF = 0, REPORT_TEXT = 1 };

    explicit ReportWriter(ReportDocumentType type);
    ~ReportWriter();
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    void SetStartSectionOnNewPage(bool on) { mStartSectionOnNewPage = on; }
    void SetRepeatColumnHeadersOnEachPage(bool on) { mRepeatColumnHeaders = on; }
    // "Page N" in the top margin of every page (off unless asked for).
    void SetPageNumbers(bool on) { mPageNumbers = on; }
    void SetTitle(const ustring& title) { mTitle = title; }
    void SetLeftAlignedSubTitle(const ustring& text) { mLeftSubTitle = text; }
    void SetCenteredSubTitle(const ustring& text) { mCenteredSubTitle = text; }
    void SetRightAlignedSubTitle(const ustring& text) { mRightSubTitle = text; }

    void AddSection(const ustring& name);
    // Sets the columns of the last section (a section is added when there is none).
    void SetColumnHeaders(const std::vector<ustring>& headers);
    // Appends to the last section; a row with more cells than the section
    // has columns adds columns with empty headers. Null cells are skipped.
    void AddRow(const std::vector<ReportCellPtr>& row);

    // Lays the report out on a fresh document and saves it; false when the
    // file could not be written.
    bool Save(const VelSys::FileSpec& file);

    double GetRowHeight() const { return mRowHeight; }
    // Pages of the last save.
    int GetPageCount() const { return mPageCount; }

  private:
    struct Section {
        std::string name;
        std::vector<double> widths;
        std::vector<std::string> headers;
        std::vector<std::vector<ReportCellPtr>> rows;
    };
    class Layout;

    std::unique_ptr<OutputDocument> MakeDocument() const;
    Section& LastSection();
    void SetHeaders(Section& section, const std::vector<std::string>& headers);

    ReportDocumentType mType;
    bool mStartSectionOnNewPage = true;
    bool mRepeatColumnHeaders = true;
    bool mPageNumbers = false;
    ustring mTitle, mLeftSubTitle, mCenteredSubTitle, mRightSubTitle;
    std::vector<Section> mSections;
    std::unique_ptr<OutputDocument> mDocument;  // measures while the report is collected
    double mRowHeight = 0;
    int mPageCount = 0;
};

}  // namespace QuillonCore
