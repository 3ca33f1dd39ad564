#pragma once
// Reports as PDF: A4 pages drawn through the PDF component. Copies share the
// document and the current objects, so a copy keeps drawing into the same
// file and the document is released once, with its last holder.

#include <memory>
#include <string>

#include "reports/OutputDocument.h"

class GODocument;
class GOPageContent;
class GOPath;
class GOSubPath;
class GOText;
class GOFontResource;
class GOColorValue;
enum class GOColorSpace;

namespace QuillonCore {

class OutputDocumentPDF : public OutputDocument {
  public:
    OutputDocumentPDF();
    ~OutputDocumentPDF() override;
    OutputDocumentPDF(const OutputDocumentPDF&);
    OutputDocumentPDF& operator=(const OutputDocumentPDF&);

    // Makes a new document with its first page; false when the component fails.
    bool Initialize() override;
    bool Save(const VelSys::FileSpec& file) override;
    bool NewPage() override;
    bool OutputText(double x, double y, const ustring& text) override;
    bool OutputText(double x, double y, const std::string& text, bool isUTF8) override;
    // Continues the current text object; true whatever happens (callers rely on it).
    bool Write(const std::string& text) override;
    bool MoveTo(double x, double y) override;
    bool LineTo(double x, double y) override;
    bool BezierTo(double x1, double y1, double x2, double y2, double x3, double y3) override;
    bool DrawCircle(double cx, double cy, double r) override;
    bool DrawRectangle(double x, double y, double w, double h) override;
    bool DrawImage(double x, double y, double w, double h, const PixelBuffer& pixels) override;
    bool SetFillColorRGB(double r, double g, double b) override;
    bool SetFillColorCMYK(double c, double m, double y, double k) override;
    // Stores the size and returns false (callers rely on it).
    bool SetTextSize(double size) override;
    bool SetTextAlignment(tagALIGNMENT alignment) override;
    bool SetTextUnderline(tagUNDERLINE underline) override;
    tagCAPABILITIES GetCapabilities() override { return static_cast<tagCAPABILITIES>(0xFF); }
    bool GetTextExtent(const std::string& text, double* width, double* height,
                       bool isUTF8) override;

    void SetDefaultFont(const std::string& postScriptName) { mDefaultFontName = postScriptName; }
    // Writes the current page's objects into its content and forgets the
    // current path, subpath and text object; false when the component fails.
    bool SaveContent();
    std::shared_ptr<GOColorValue> GetFillColorValue() const;
    GOColorSpace GetFillColorSpace() const;
    // The default font, else the host's default font, else Helvetica; null
    // when none can be had.
    std::shared_ptr<GOFontResource> CreateFont() const;

    // Sizes of the pages as saved; for tests and the report's page count.
    int GetPageIndex() const { return mPageIndex; }

  private:
    GOPageContent* CurrentContent() const;
    void ClosePath();
    bool OutputUnicode(double x, double y, const ustring& text);
    bool Underline(const GOText& text, double x, double y);

    std::shared_ptr<GODocument> mDocument;
    int mPageIndex = 0;
    bool mPathOpen = false;
    std::shared_ptr<GOPageContent> mContent;  // the current page's objects
    std::shared_ptr<GOPath> mPath;
    std::shared_ptr<GOSubPath> mSubPath;
    std::shared_ptr<GOText> mText;
    double mX = 50;
    double mY = 800;
    double mTextSize = 12;
    double mNextX = 50;
    double mNextY = 800;
    int mFillModel = 0;  // 1 RGB, 0 CMYK
    double mCMYK[4] = {0, 0, 0, 1};
    double mRGB[3] = {0, 0, 0};
    int mAlignment = ALIGN_LEFT;
    int mUnderline = UNDERLINE_NONE;
    std::shared_ptr<GOFontResource> mFont;
    std::string mDefaultFontName;
};

}  // namespace QuillonCore
