/*
 * Draws reports onto A4 PDF pages through the PDF component, gathering the current page's objects
 * in a content list until SaveContent writes them into the page. Initialize must run first,
 * because every drawing call goes through CurrentContent, which gives null before then. MoveTo
 * opens a path in the current fill colour and adds subpaths, LineTo and BezierTo extend the last
 * subpath, and colour changes, text and images close the open path. Text objects share a font
 * created on first use, and the last text object is kept so that Write can continue it. Guard
 * turns the component's std::exception failures into false.
 */
#include "reports/OutputDocumentPDF.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "fonts/FontRegistry.h"
#include "platform/pdf/GException.h"
#include "platform/pdf/GMacRomanEncoding.h"
#include "platform/pdf/GODocument.h"
#include "platform/pdf/GOImage.h"
#include "platform/pdf/GOObjectFactory.h"
#include "platform/pdf/GOPageContent.h"
#include "platform/pdf/GOPath.h"
#include "platform/pdf/GOText.h"
#include "platform/pdf/GOTextIterator.h"

namespace QuillonCore {

namespace {

// A4 in points: 210 by 297 mm at 72 points per inch.
const GRectBase kA4{0, 0, 595.278, 841.89};

// Rejects NaN and both infinities; an empty list counts as finite.
bool Finite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

ustring Decode(const std::string& text, bool isUTF8) {
    // Narrow platform text is first converted to UTF-8, so both kinds pass through the same
    // UTF8ToUni16 conversion.
    return VelSys::UTF8ToUni16(isUTF8 ? text : VelSys::PlatformToUTF8(text));
}

// Runs a drawing step; the component's failures become false.
template <class Step>
bool Guard(Step&& step) {
    // Only exceptions derived from std::exception are caught; any other exception propagates to
    // the caller.
    try {
        return step();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

OutputDocumentPDF::OutputDocumentPDF() = default;
OutputDocumentPDF::~OutputDocumentPDF() = default;
OutputDocumentPDF::OutputDocumentPDF(const OutputDocumentPDF&) = default;
OutputDocumentPDF& OutputDocumentPDF::operator=(const OutputDocumentPDF&) = default;

bool OutputDocumentPDF::Initialize() {
    return Guard([&] {
        // The new document replaces mDocument only after its first page was inserted, so a throw
        // there leaves the previous document in place.
        auto document = std::make_shared<GODocument>(true);
        document->InsertPage(0, kA4);
        mDocument = std::move(document);
        mContent = std::make_shared<GOPageContent>();
        mPageIndex = 0;
        // Resets every piece of drawing state so that a repeated Initialize starts like a fresh
        // object: text position 50, 800, size 12, black CMYK fill, left alignment and no
        // underline.
        ClosePath();
        mText.reset();
        mFont.reset();
        mTextSize = 12;
        mX = mNextX = 50;
        mY = mNextY = 800;
        mFillModel = 0;
        mCMYK[0] = mCMYK[1] = mCMYK[2] = 0;
        mCMYK[3] = 1;
        mAlignment = ALIGN_LEFT;
        mUnderline = UNDERLINE_NONE;
        return true;
    });
}

GOPageContent* OutputDocumentPDF::CurrentContent() const {
    if (!mDocument || !mContent) return nullptr;
    mDocument->GetPage(mPageIndex);  // throws when the page is gone
    return mContent.get();
}

void OutputDocumentPDF::ClosePath() {
    mPathOpen = false;
    mPath.reset();
    mSubPath.reset();
}

// The path and text object are forgotten even when the write fails, so later drawing never extends
// objects of a page already written.
bool OutputDocumentPDF::SaveContent() {
    ClosePath();
    mText.reset();
    return Guard([&] {
        if (!mDocument || !mContent) return false;
        // An empty page keeps its content untouched and is not written to.
        if (!mContent->IsEmpty()) {
            GOPage page = mDocument->GetPage(mPageIndex);
            mContent->WriteTo(mDocument->GetADoc().GetQPDF(), page.GetHelper().getObjectHandle());
        }
        return true;
    });
}

bool OutputDocumentPDF::NewPage() {
    // The current page's objects must be written first, because mContent is replaced by an empty
    // list for the new page.
    if (!mDocument || !SaveContent()) return false;
    return Guard([&] {
        // The page goes after the current one. The text position, size and font restart, while the
        // fill colour, alignment and underline carry over to the new page.
        mDocument->InsertPage(mPageIndex + 1, kA4);
        ++mPageIndex;
        mContent = std::make_shared<GOPageContent>();
        mTextSize = 12;
        mX = mNextX = 50;
        mY = mNextY = 800;
        mFont.reset();
        return true;
    });
}

bool OutputDocumentPDF::Save(const VelSys::FileSpec& file) {
    mFont.reset();
    if (!SaveContent()) return false;
    // The file's folder must exist (a bare name lies in the current folder).
    if (!file.IsValid()) return false;
    std::error_code ec;
    // A bare name such as "r.pdf" has an empty parent, which is checked as the current folder.
    const std::filesystem::path folder = std::filesystem::path(file.GetPathUtf8()).parent_path();
    if (!std::filesystem::is_directory(folder.empty() ? std::filesystem::path(".") : folder, ec))
        return false;
    return Guard([&] {
        GPathName path;
        path.SetNativePath(file.GetPathUtf8());
        mDocument->Save(GADocSaveParams(0, path, 0, 0));
        return true;
    });
}

std::shared_ptr<GOColorValue> OutputDocumentPDF::GetFillColorValue() const {
    // mFillModel 1 means RGB; any other value gives the CMYK colour.
    if (mFillModel == 1) return std::make_shared<GORGBValue>(mRGB[0], mRGB[1], mRGB[2]);
    return std::make_shared<GOCMYKValue>(mCMYK[0], mCMYK[1], mCMYK[2], mCMYK[3]);
}

GOColorSpace OutputDocumentPDF::GetFillColorSpace() const {
    return mFillModel == 1 ? GOObjectFactory::GetDeviceRGBSpace()
                           : GOObjectFactory::GetDeviceCMYKSpace();
}

std::shared_ptr<GOFontResource> OutputDocumentPDF::CreateFont() const {
    std::string name = mDefaultFontName;
    if (name.empty()) {
        // fonnumtonam may give null, which leaves the name empty and skips straight to Helvetica.
        const char* hostDefault = fonnumtonam(fondef2());
        if (hostDefault) name = hostDefault;
    }
    const GEncoding& macRoman = GMacRomanEncoding::GetInstance();
    if (!name.empty()) {
        // A standard base-14 font with MacRoman encoding is tried before a system font of the same
        // name, and each failure falls through to the next attempt.
        try {
            return GOObjectFactory::CreateBase14Font(name, macRoman);
        } catch (const std::exception&) {
        }
        try {
            return GOObjectFactory::CreateSystemFont(name);
        } catch (const std::exception&) {
        }
    }
    try {
        return GOObjectFactory::CreateBase14Font("Helvetica", macRoman);
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool OutputDocumentPDF::MoveTo(double x, double y) {
    if (!Finite({x, y})) return false;
    bool done = Guard([&] {
        GOPageContent* content = CurrentContent();
        if (!content) return false;
        mX = x;
        mY = y;
        // Further MoveTo calls while a path is open add subpaths to that same path, so it keeps
        // the fill colour it had when it was opened.
        if (!mPathOpen) {
            // Fully set up before it joins the page, so a failure leaves no half-made path.
            auto path = std::make_shared<GOPath>();
            // Strokes are always black CMYK; only the fill follows the Set*Color calls.
            path->SetStrokeColor(GOCMYKValue(0, 0, 0, 1));
            path->SetStroked(true);
            path->SetFillColor(*GetFillColorValue());
            path->SetFillType(GOFillType::NonZero);
            content->Append(path);
            mPath = std::move(path);
            mPathOpen = true;
        }
        auto subPath = std::make_shared<GOSubPath>();
        subPath->SetMoveTo({x, y});
        mPath->AppendSubPath(subPath);
        mSubPath = std::move(subPath);
        return true;
    });
    // After any failure the next MoveTo starts a new path rather than extending a broken one.
    if (!done) ClosePath();
    return done;
}

bool OutputDocumentPDF::LineTo(double x, double y) {
    if (!Finite({x, y})) return false;
    // With no open path, the line starts from the last pen position. After a successful MoveTo,
    // mSubPath is set.
    if (!mPathOpen && !MoveTo(mX, mY)) return false;
    mX = x;
    mY = y;
    mSubPath->AppendLineTo({x, y});
    return true;
}

bool OutputDocumentPDF::BezierTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (!Finite({x1, y1, x2, y2, x3, y3})) return false;
    if (!mPathOpen && !MoveTo(mX, mY)) return false;
    mX = x3;
    mY = y3;
    mSubPath->AppendBezier({x1, y1}, {x2, y2}, {x3, y3});
    return true;
}

bool OutputDocumentPDF::DrawCircle(double cx, double cy, double r) {
    if (!Finite({cx, cy, r})) return false;
    // Each half circle is one cubic whose control points lie 4/3 r from the centre line, which
    // puts the curve's midpoint at r. For r = 10, k is about 13.33, and 0.75 × 13.33 gives the top
    // at cy + 10.
    const double k = 1.33333 * r;
    if (!MoveTo(cx - r, cy) || !BezierTo(cx - r, cy + k, cx + r, cy + k, cx + r, cy) ||
        !BezierTo(cx + r, cy - k, cx - r, cy - k, cx - r, cy))
        return false;
    // The circle is a single subpath of two halves, closed back at its start on the left.
    mSubPath->Close();
    return true;
}

bool OutputDocumentPDF::DrawRectangle(double x, double y, double w, double h) {
    if (!Finite({x, y, w, h})) return false;
    // The fifth LineTo returns to the start explicitly; Close then marks the subpath as closed.
    if (!MoveTo(x, y) || !LineTo(x + w, y) || !LineTo(x + w, y + h) || !LineTo(x, y + h) ||
        !LineTo(x, y))
        return false;
    mSubPath->Close();
    return true;
}

bool OutputDocumentPDF::DrawImage(double x, double y, double w, double h,
                                  const PixelBuffer& pixels) {
    if (!Finite({x, y, w, h})) return false;
    const unsigned long width = pixels.GetWidth();
    const unsigned long height = pixels.GetHeight();
    const unsigned char* source = pixels.GetPixelData().get();
    if (width == 0 || height == 0 || !source) return false;
    // Bounds width × height × 4, the largest source index, by the size_t range. For height 2 on a
    // 64-bit size_t, widths above 2^61 − 1 are refused.
    if (width > std::numeric_limits<std::size_t>::max() / 4 / height) return false;
    return Guard([&] {
        GOPageContent* content = CurrentContent();
        if (!content) return false;
        ClosePath();
        const std::size_t count = std::size_t(width) * height;
        std::string rgb(count * 3, '\0');
        // Pixels are alpha, red, green, blue; the alpha byte is dropped.
        for (std::size_t i = 0; i < count; ++i) {
            rgb[3 * i] = static_cast<char>(source[4 * i + 1]);
            rgb[3 * i + 1] = static_cast<char>(source[4 * i + 2]);
            rgb[3 * i + 2] = static_cast<char>(source[4 * i + 3]);
        }
        auto image = GOImage::FromSamples(width, height, GOObjectFactory::GetDeviceRGBSpace(),
                                          std::move(rgb));
        // The matrix scales the unit image square to w by h points and moves its lower left corner
        // to x, y.
        image->SetMatrix({w, 0, 0, h, x, y});
        content->Append(image);
        return true;
    });
}

bool OutputDocumentPDF::SetFillColorRGB(double r, double g, double b) {
    if (!Finite({r, g, b})) return false;
    // The open path took its fill colour when it was created, so it is closed here and the next
    // MoveTo starts a path in the new colour.
    ClosePath();
    // Components are clamped to 0 to 1: 1.5 becomes 1 and −0.2 becomes 0. Non-finite input leaves
    // the colour unchanged.
    mRGB[0] = std::clamp(r, 0.0, 1.0);
    mRGB[1] = std::clamp(g, 0.0, 1.0);
    mRGB[2] = std::clamp(b, 0.0, 1.0);
    mFillModel = 1;
    return true;
}

bool OutputDocumentPDF::SetFillColorCMYK(double c, double m, double y, double k) {
    if (!Finite({c, m, y, k})) return false;
    ClosePath();
    mCMYK[0] = std::clamp(c, 0.0, 1.0);
    mCMYK[1] = std::clamp(m, 0.0, 1.0);
    mCMYK[2] = std::clamp(y, 0.0, 1.0);
    mCMYK[3] = std::clamp(k, 0.0, 1.0);
    mFillModel = 0;
    return true;
}

bool OutputDocumentPDF::SetTextSize(double size) {
    // A non-finite size is ignored and the previous size stays.
    if (std::isfinite(size)) mTextSize = size;
    return false;
}

bool OutputDocumentPDF::SetTextAlignment(tagALIGNMENT alignment) {
    mAlignment = alignment;
    return true;
}

bool OutputDocumentPDF::SetTextUnderline(tagUNDERLINE underline) {
    mUnderline = underline;
    return true;
}

bool OutputDocumentPDF::OutputText(double x, double y, const std::string& text, bool isUTF8) {
    return OutputUnicode(x, y, Decode(text, isUTF8));
}

bool OutputDocumentPDF::OutputText(double x, double y, const ustring& text) {
    return OutputUnicode(x, y, text);
}

bool OutputDocumentPDF::OutputUnicode(double x, double y, const ustring& text) {
    if (!Finite({x, y})) return false;
    return Guard([&] {
        GOPageContent* content = CurrentContent();
        if (!content) return false;
        ClosePath();
        // The font is made once per page, because NewPage and Save reset it.
        if (!mFont) mFont = CreateFont();
        if (!mFont) return false;
        auto object = std::make_shared<GOText>(GString(text), mFont);
        object->SetMatrix(GOMatrix::Translation(x, y));
        object->SetFontSize(mTextSize);
        object->SetFillColor(GOCMYKValue(0, 0, 0, 1));
        object->SetStroked(false);
        content->Append(object);
        mText = object;
        // The text is placed at x first, then shifted by its measured width. For width 100 at x =
        // 300, centred text starts at 250 and right-aligned text starts at 200.
        if (mAlignment == ALIGN_CENTERED || mAlignment == ALIGN_RIGHT) {
            const double width = object->GetBoundingBox().GetWidth();
            object->SetMatrix(
                GOMatrix::Translation(x - (mAlignment == ALIGN_CENTERED ? width / 2 : width), y));
        }
        // Underline's result does not change the result of OutputUnicode.
        if (mUnderline != UNDERLINE_NONE && !text.empty()) Underline(*object, x, y);
        mNextX = x;
        // Write without a current text object starts one text size lower: y 800 at size 12 gives
        // 788.
        mNextY = y - mTextSize;
        return true;
    });
}

bool OutputDocumentPDF::Underline(const GOText& text, double, double y) {
    // Single and double underlines sit half a text size below the baseline; UNDERLINE_FONT instead
    // takes the font's underline position through the first glyph's matrices.
    double lineY = y - mTextSize / 2;
    if (mUnderline == UNDERLINE_FONT) {
        GOTextIterator glyphs(text);
        if (!glyphs.Next()) return false;
        GRectBase line{0, mFont->GetUnderlinePosition(), 1, 0};
        GOMatrix toUser =
            mFont->GetFontMatrix().Concat(glyphs.GetGlyphRenderMatrix()).Concat(text.GetMatrix());
        lineY = toUser.Transform(line).y0;
    }
    const GRectBase box = text.GetBoundingBox();
    // The line spans the text's bounding box horizontally and is drawn as a new path on the page,
    // in black.
    bool drawn = MoveTo(box.x0, lineY) && LineTo(box.x1, lineY);
    if (drawn && mUnderline == UNDERLINE_DOUBLE) {
        const double lower = lineY - mTextSize / 6;
        drawn = MoveTo(box.x0, lower) && LineTo(box.x1, lower);
    }
    return drawn;
}

bool OutputDocumentPDF::Write(const std::string& text) {
    if (!mText) {
        // With no text object yet, the text is treated as platform characters and placed at the
        // next line position.
        OutputText(mNextX, mNextY, text, false);
        return true;
    }
    Guard([&] {
        mText->AddText(GBuffer(VelSys::PlatformToUTF8(text)), GOMatrix{0, 0, 0, 0, 0, 0});
        return true;
    });
    return true;
}

bool OutputDocumentPDF::GetTextExtent(const std::string& text, double* width, double* height,
                                      bool isUTF8) {
    if (!width || !height) return false;
    *width = 0;
    *height = 0;
    return Guard([&] {
        // A font made here is not stored, so measuring does not fix the font that later text will
        // use.
        std::shared_ptr<GOFontResource> font = mFont ? mFont : CreateFont();
        if (!font) return false;
        // The measured text object is never appended to the page; only its bounding box is read.
        GOText measured(GString(Decode(text, isUTF8)), font);
        measured.SetFontSize(mTextSize);
        const GRectBase box = measured.GetBoundingBox();
        *width = box.GetWidth();
        *height = box.GetHeight();
        return true;
    });
}

}  // namespace QuillonCore
