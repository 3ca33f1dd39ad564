// The creation side of the PDF component: number format, images passed
// through or compressed, MacRoman text with the standard fonts' metrics, and
// what a saved page holds (read back with qpdf).

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cmath>
#include <limits>

#include "platform/pdf/GException.h"
#include "platform/pdf/GMacRomanEncoding.h"
#include "platform/pdf/GODocument.h"
#include "platform/pdf/GOImage.h"
#include "platform/pdf/GOObjectFactory.h"
#include "platform/pdf/GOPageContent.h"
#include "platform/pdf/GOText.h"
#include "platform/pdf/GOTextIterator.h"
#include "platform/pdf/GUTF8Encoding.h"
#include "support/PdfTestFiles.h"
#include "support/TestSupport.h"

namespace {

std::string Saved(GODocument& doc, GOPageContent& content, const std::string& name) {
    GOPage page = doc.GetPage(0);
    content.WriteTo(doc.GetADoc().GetQPDF(), page.GetHelper().getObjectHandle());
    const std::string path = QuillonTest::tempPath(name);
    GPathName target;
    target.SetNativePathString(GString(path, GUTF8Encoding::GetInstance()));
    doc.Save(GADocSaveParams(0, target));
    return path;
}

}  // namespace

TEST(PdfCreation, NumbersAreWrittenInOneFixedFormat) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, "0"},
                 {-0.0, "0"},
                 {1, "1"},
                 {-12.5, "-12.5"},
                 {0.1, "0.1"},
                 {1.0 / 3, "0.3333"},
                 {2.99999, "3"},
                 {-0.00001, "0"},
                 {595.278, "595.278"},
                 {1e20, "100000000000000000000"},
                 {1e300, "300000000000000012135895401846682943488"},
                 {nan, "0"},
                 {-std::numeric_limits<double>::infinity(), "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(GOContentWriter::FormatNumber(c.value), c.text) << c.value;
    GOContentWriter out;
    out.String("a(b)c\\d\r").Name("F 1/#").Op("x");
    EXPECT_EQ(out.Bytes(), "(a\\(b\\)c\\\\d\\r) /F#201#2F#23 x\n");
}

TEST(PdfCreation, MacRomanTextAndStandardFontMetrics) {
    const GMacRomanEncoding& mac = GMacRomanEncoding::GetInstance();
    EXPECT_EQ(mac.FromUnicode(u"A\u00E9\u00FC\u20AC\u00A4\U0001F600"), "A\x8E\x9F?\xDB?");
    EXPECT_EQ(mac.ToUnicode("\x8E\xDB"), u"\u00E9\u00A4");
    auto font = GOObjectFactory::CreateBase14Font("Times-Roman", mac);
    // From Times-Roman.afm: A 722, eacute 444, Euro is not in the font.
    EXPECT_EQ(font->GetWidth(font->Encode(u"A\u00E9")), 722 + 444);
    EXPECT_EQ(font->GetUnderlinePosition(), -100);
    EXPECT_THROW(GOObjectFactory::CreateBase14Font("Arial", mac), GException);
    EXPECT_THROW(GOObjectFactory::CreateSystemFont("Arial"), GException);
    // Symbol keeps its own codes: 0x61 is alpha (631 wide).
    auto symbol = GOObjectFactory::CreateBase14Font("Symbol", mac);
    EXPECT_EQ(symbol->GetWidth(symbol->Encode(u"a")), 631);
}

TEST(PdfCreation, GlyphsAdvanceByTheirWidthsAcrossRuns) {
    auto font = GOObjectFactory::CreateBase14Font("Helvetica", GMacRomanEncoding::GetInstance());
    GOText text(GString(u"AV"), font);
    text.SetFontSize(10);
    text.SetMatrix(GOMatrix::Translation(100, 200));
    text.AddText(GBuffer("W"), GOMatrix{0, 0, 0, 0, 0, 0});  // after "AV"
    GOTextIterator glyphs(text);
    EXPECT_THROW(glyphs.GetGlyphRenderMatrix(), GException);
    std::vector<double> x;
    while (glyphs.Next()) x.push_back(glyphs.GetGlyphRenderMatrix().e);
    // Helvetica: A 667, V 667, W 944.
    ASSERT_EQ(x.size(), 3u);
    EXPECT_DOUBLE_EQ(x[1], 6.67);
    EXPECT_DOUBLE_EQ(x[2], 13.34);
    const GRectBase box = text.GetBoundingBox();
    EXPECT_DOUBLE_EQ(box.x0, 100);
    EXPECT_DOUBLE_EQ(box.GetWidth(), (667 + 667 + 944) / 100.0);
    EXPECT_NEAR(box.y1, 200 + 7.18, 1e-9) << "cap height of A, V and W";
}

TEST(PdfCreation, JpegDataIsPlacedUnchanged) {
    const std::string jpeg = QuillonTest::readBytes(QuillonTest::dataPath("jpeg-testorig.jpg"));
    const std::string cmyk = QuillonTest::readBytes(QuillonTest::dataPath("jpeg-cmyk.jpg"));
    GODocument doc(true);
    doc.InsertPage(0, {0, 0, 595.278, 841.89});
    GOPageContent content;
    auto rgb = GOImage::FromJPEG(jpeg);
    EXPECT_EQ(rgb->GetWidth(), 227u);
    EXPECT_EQ(rgb->GetHeight(), 149u);
    EXPECT_EQ(rgb->GetComponents(), 3);
    rgb->SetMatrix({227, 0, 0, 149, 50, 500});
    content.Append(rgb);
    auto four = GOImage::FromJPEG(cmyk);
    EXPECT_EQ(four->GetComponents(), 4);
    content.Append(four);
    auto raw = GOImage::FromSamples(2, 1, GOColorSpace::DeviceCMYK, std::string(8, '\x40'));
    content.Append(raw);
    const std::string path = Saved(doc, content, "jpeg-page.pdf");

    QPDF pdf;
    pdf.processFile(path.c_str());
    QPDFObjectHandle xobjects = QPDFPageDocumentHelper(pdf)
                                    .getAllPages()[0]
                                    .getObjectHandle()
                                    .getKey("/Resources")
                                    .getKey("/XObject");
    QPDFObjectHandle im1 = xobjects.getKey("/Im1");
    EXPECT_EQ(im1.getDict().getKey("/Filter").getName(), "/DCTDecode");
    auto stored = im1.getRawStreamData();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored->getBuffer()), stored->getSize()),
              jpeg);
    EXPECT_EQ(xobjects.getKey("/Im2").getDict().getKey("/ColorSpace").getName(), "/DeviceCMYK");
    QPDFObjectHandle im3 = xobjects.getKey("/Im3");
    EXPECT_EQ(im3.getDict().getKey("/Filter").getName(), "/FlateDecode");
    auto samples = im3.getStreamData(qpdf_dl_generalized);
    EXPECT_EQ(samples->getSize(), 8u);
}

TEST(PdfCreation, DamagedJpegsAndWrongSampleCountsAreRefused) {
    const std::string good = QuillonTest::readBytes(QuillonTest::dataPath("jpeg-testorig.jpg"));
    const std::string cases[] = {
        "",
        "\xFF\xD8",
        "not a jpeg at all",
        good.substr(0, 20),                          // cut inside the segments before the frame
        std::string("\xFF\xD8\xFF\xE0\x00\x01", 6),  // a segment length below 2
        std::string("\xFF\xD8\xFF\xC0\x00\x08\x08\x00\x00\x00\x10\x03", 12),  // zero height
        std::string("\xFF\xD8\xFF\xC0\x00\x08\x08\x00\x10\x00\x10\x02", 12),  // two components
        std::string("\xFF\xD8\xFF\xC0\x00\x05\x08\x00\x10", 9),  // frame header too short
    };
    for (const std::string& bytes : cases)
        EXPECT_THROW(GOImage::FromJPEG(bytes), GException) << bytes.size();
    EXPECT_THROW(GOImage::FromSamples(2, 2, GOColorSpace::DeviceRGB, std::string(11, 0)),
                 GException);
    EXPECT_THROW(GOImage::FromSamples(0, 5, GOColorSpace::DeviceRGB, ""), GException);
    EXPECT_THROW(GOImage::FromSamples(1ul << 62, 1ul << 62, GOColorSpace::DeviceRGB, ""),
                 GException);
}
