// The PDF component's reading side on files made by qpdf in the test: typed
// lookups with references resolved, string bytes as stored, streams decoded
// under a cap, encrypted and damaged files.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/pdf/GADoc.h"
#include "platform/pdf/GAStream.h"
#include "platform/pdf/GException.h"
#include "platform/pdf/GUTF8Encoding.h"
#include "support/PdfTestFiles.h"
#include "support/TestSupport.h"

namespace {

GADoc open(const std::string& bytes) {
    return GADoc(bytes, "test.pdf");
}

}  // namespace

TEST(PdfReading, LooksUpByTypeThroughReferences) {
    const std::string bytes = QuillonTest::pdfBytes([](QPDF& pdf) {
        QPDFObjectHandle info = pdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Producer (maker) /Count 3 /Sub << /Deep (yes) >> >>"));
        // A string behind a reference of its own, and one to nothing.
        info.replaceKey("/Creator", pdf.makeIndirectObject(QPDFObjectHandle::newString("by ref")));
        info.replaceKey("/Lost", pdf.getObject(99, 0));
        pdf.getTrailer().replaceKey("/Info", info);
    });
    GADoc doc = open(bytes);
    ASSERT_TRUE(doc.HasInfoDict());
    auto info = GADict::Cast(doc.GetInfoDict());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetString("/Producer")->GetBytes(), "maker");
    EXPECT_EQ(info->GetString("/Creator")->GetBytes(), "by ref");
    EXPECT_EQ(info->GetDict("/Sub")->GetString("/Deep")->GetBytes(), "yes");
    EXPECT_EQ(info->GetNumber("/Count"), 3.0);
    // Wrong types, absent keys and dangling references give nothing.
    EXPECT_FALSE(info->GetString("/Count"));
    EXPECT_FALSE(info->GetDict("/Producer"));
    EXPECT_FALSE(info->GetStream("/Sub"));
    EXPECT_FALSE(info->GetString("/Absent"));
    EXPECT_FALSE(info->GetString("/Lost"));
    EXPECT_TRUE(info->Get("/Lost").IsNull());
    EXPECT_EQ(doc.GetPageCount(), 1);
    EXPECT_EQ(doc.GetCatalog().GetName("/Type"), "/Catalog");
}

TEST(PdfReading, StringsAreTheStoredBytes) {
    const std::string utf16("\xFE\xFF\x00M\x00\xE9\xD8\x3D\xDE\x00", 10);
    const std::string binary("a\0b\xFF)", 5);
    const std::string bytes = QuillonTest::pdfBytes([&](QPDF& pdf) {
        QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
        info.replaceKey("/Title", QPDFObjectHandle::newString(utf16));
        info.replaceKey("/Subject", QPDFObjectHandle::newString(binary));
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
    });
    auto info = GADict::Cast(open(bytes).GetInfoDict());
    GBuffer title;
    info->GetString("/Title")->Get(title);
    EXPECT_EQ(title.GetBytes(), utf16);
    EXPECT_EQ(info->GetString("/Subject")->GetBytes(), binary);
}

TEST(PdfReading, StreamsDecodeUnderACap) {
    const std::string xml = "<x:xmpmeta>packet</x:xmpmeta>";
    constexpr std::size_t kCap = 1 << 20;
    const std::string bomb = QuillonTest::flate(std::string(kCap + 1, '\0'));
    const std::string bytes = QuillonTest::pdfBytes([&](QPDF& pdf) {
        QPDFObjectHandle root = pdf.getRoot();
        root.replaceKey("/Plain", QuillonTest::rawStream(pdf, xml));
        root.replaceKey("/Packed",
                        QuillonTest::rawStream(pdf, QuillonTest::flate(xml), "/FlateDecode"));
        root.replaceKey("/Bomb", QuillonTest::rawStream(pdf, bomb, "/FlateDecode"));
        root.replaceKey("/Photo",
                        QuillonTest::rawStream(pdf, "\xFF\xD8 not decoded", "/DCTDecode"));
        root.replaceKey("/Broken", QuillonTest::rawStream(pdf, "not deflated", "/FlateDecode"));
    });
    GADict catalog = open(bytes).GetCatalog();
    GBuffer out;
    EXPECT_TRUE(catalog.GetStream("/Plain")->GetContents(out));
    EXPECT_EQ(out.GetBytes(), xml);
    EXPECT_TRUE(catalog.GetStream("/Packed")->GetContents(out));
    EXPECT_EQ(out.GetBytes(), xml);
    // The cap is inclusive.
    EXPECT_TRUE(catalog.GetStream("/Packed")->GetContents(out, xml.size()));
    EXPECT_FALSE(catalog.GetStream("/Packed")->GetContents(out, xml.size() - 1));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_FALSE(catalog.GetStream("/Bomb")->GetContents(out, kCap));
    EXPECT_TRUE(catalog.GetStream("/Bomb")->GetRawContents(out, kCap));
    EXPECT_EQ(out.GetBytes(), bomb);
    // Undecodable here or damaged: no bytes that would pass for decoded ones.
    EXPECT_FALSE(catalog.GetStream("/Photo")->GetContents(out));
    EXPECT_FALSE(catalog.GetStream("/Broken")->GetContents(out));
    EXPECT_TRUE(out.IsEmpty());
}

TEST(PdfReading, EncryptedFilesOpenOnlyWithTheEmptyUserPassword) {
    const std::string plain = QuillonTest::tempPath("plain.pdf");
    QuillonTest::writeBytes(
        plain, QuillonTest::pdfBytes([](QPDF& pdf) {
            pdf.getTrailer().replaceKey(
                "/Info",
                pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Producer (secret) >>")));
        }));
    const std::string open = QuillonTest::tempPath("open.pdf");
    const std::string locked = QuillonTest::tempPath("locked.pdf");
    ASSERT_EQ(std::system(("qpdf --encrypt '' owner 256 -- " + plain + " " + open).c_str()), 0);
    ASSERT_EQ(std::system(("qpdf --encrypt user owner 256 -- " + plain + " " + locked).c_str()), 0);
    GPathName path;
    path.SetNativePathString(GString(open, GUTF8Encoding::GetInstance()));
    EXPECT_EQ(GADict::Cast(GADoc(path).GetInfoDict())->GetString("/Producer")->GetBytes(),
              "secret");
    path.SetNativePathString(GString(locked, GUTF8Encoding::GetInstance()));
    EXPECT_THROW(GADoc{path}, GException);
}

TEST(PdfReading, DamagedFilesAreRepairedOrRefused) {
    std::string bytes = QuillonTest::pdfBytes();
    // Without its cross-reference table the file is rebuilt from its objects.
    const std::size_t xref = bytes.rfind("xref");
    std::string noXref = bytes.substr(0, xref) + "trailer << /Root 1 0 R >>\n%%EOF\n";
    GADoc repaired = open(noXref);
    EXPECT_EQ(repaired.GetPageCount(), 1);
    EXPECT_FALSE(repaired.TakeWarnings().empty());
    EXPECT_TRUE(repaired.TakeWarnings().empty()) << "taken once";
    for (const std::string& junk : {std::string(), std::string("%PDF-1.4\n"),
                                    std::string("not a pdf at all"), bytes.substr(0, 40)}) {
        EXPECT_THROW(open(junk), GException) << junk;
    }
    GPathName missing;
    missing.SetNativePathString(
        GString(QuillonTest::tempPath("missing.pdf"), GUTF8Encoding::GetInstance()));
    EXPECT_THROW(GADoc{missing}, GException);
}

TEST(PdfReading, ObjectsKeepTheirDocumentOpen) {
    GADoc doc = open(QuillonTest::pdfBytes());
    GADict catalog = doc.GetCatalog();
    doc.Close();
    EXPECT_FALSE(doc.IsOpen());
    EXPECT_THROW(doc.GetPageCount(), GException);
    // The catalog outlives the handle it came from, and so do its values.
    EXPECT_EQ(catalog.GetDict("/Pages")->GetName("/Type"), "/Pages");
}
