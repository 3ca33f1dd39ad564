// The PDF library services: the counted start and stop of the framework, and
// the values read from PDF files made by qpdf in the test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "interop/VelPDF.h"
#include "platform/pdf/GFileSystemBase.h"
#include "platform/pdf/GPrInterface.h"
#include "platform/pdf/GvdtLayer.h"
#include "platform/velsys/FileSupport.h"
#include "platform/velsys/Packages.h"
#include "support/PdfTestFiles.h"
#include "support/TestSupport.h"

using VelSys::FileSpec;

namespace {

FileSpec pdfFile(const std::string& name, const std::function<void(QPDF&)>& edit) {
    const std::string path = QuillonTest::tempPath(name);
    QuillonTest::writeBytes(path, QuillonTest::pdfBytes(edit));
    return FileSpec(path);
}

void setInfo(QPDF& pdf, const std::string& dictionary) {
    pdf.getTrailer().replaceKey("/Info",
                                pdf.makeIndirectObject(QPDFObjectHandle::parse(dictionary)));
}

void setCatalog(QPDF& pdf, const std::string& key, const std::string& value) {
    pdf.getRoot().replaceKey(key, QPDFObjectHandle::parse(value));
}

// Each test starts and ends with the framework stopped.
class PdfLibraryTest : public ::testing::Test {
  protected:
    void TearDown() override {
        while (VelPDF::CalderPDFLibIsReady() || GPrInterface::IsInitialized())
            VelPDF::CalderPDFLibFinalize();
        VelSys::Packages::GetInstance().RemoveAllPackageFolders();
    }
};

class PdfReadersTest : public PdfLibraryTest {
  protected:
    void SetUp() override { VelPDF::CalderPDFLibInitialize("test", "TEST", "1.0"); }
};

}  // namespace

TEST_F(PdfLibraryTest, StartsOnceAndStopsOnTheMatchingFinalisation) {
    VelPDF::CalderPDFLibInitialize("a", "b", "c");
    VelPDF::CalderPDFLibInitialize("a", "b", "c");
    EXPECT_TRUE(VelPDF::CalderPDFLibIsReady());
    VelPDF::CalderPDFLibFinalize();
    EXPECT_TRUE(GPrInterface::IsInitialized()) << "one of two finalisations";
    VelPDF::CalderPDFLibFinalize();
    EXPECT_FALSE(GPrInterface::IsInitialized());
    EXPECT_FALSE(GvdtLayer::IsInitialized());
    EXPECT_FALSE(VelPDF::CalderPDFLibIsReady());
    // A finalisation without its initialisation must not lower the count:
    // the next two starts then still need two stops.
    VelPDF::CalderPDFLibFinalize();
    VelPDF::CalderPDFLibInitialize("a", "b", "c");
    VelPDF::CalderPDFLibInitialize("a", "b", "c");
    VelPDF::CalderPDFLibFinalize();
    EXPECT_TRUE(VelPDF::CalderPDFLibIsReady());
    EXPECT_TRUE(GPrInterface::IsInitialized());
}

TEST_F(PdfLibraryTest, AFailedStartLeavesTheReadersRefusingUntilARestart) {
    const FileSpec file =
        pdfFile("failed-start.pdf", [](QPDF& pdf) { setInfo(pdf, "<< /Producer (p) >>"); });
    // Not valid UTF-8: the product names cannot be made.
    VelPDF::CalderPDFLibInitialize("\xFF\xFE", "X", "1");
    EXPECT_FALSE(VelPDF::CalderPDFLibIsReady());
    std::string producer = "unchanged";
    EXPECT_FALSE(VelPDF::getProducer(file, producer));
    EXPECT_EQ(producer, "unchanged");
    VelPDF::CalderPDFLibFinalize();
    EXPECT_FALSE(GvdtLayer::IsInitialized()) << "what did start is stopped";
    VelPDF::CalderPDFLibInitialize("good", "X", "1");
    EXPECT_TRUE(VelPDF::getProducer(file, producer));
    EXPECT_EQ(producer, "p");
}

TEST_F(PdfLibraryTest, ProductTextsDefaultAndNullsAreEmpty) {
    struct Case {
        const char *name, *code, *version;
        std::string wantName, wantCode, wantVersion, wantCryptic;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "Quillon", "TORV", "", "Quillon"},
        {"", "ignored", "2.1", "Quillon", "TORV", "2.1", "Quillon2.1"},
        {"App", nullptr, nullptr, "App", "", "", "App"},
        {"App", "CODE", "3", "App", "CODE", "3", "App3"},
    };
    for (const Case& c : cases) {
        VelPDF::CalderPDFLibInitialize(c.name, c.code, c.version);
        ASSERT_TRUE(GPrInterface::sInterface);
        const GProductInfo& product = GPrInterface::sInterface->GetSettings().GetProductInfo();
        EXPECT_EQ(product.GetApplicationName().ToUTF8(), c.wantName);
        EXPECT_EQ(product.GetProductCode().ToUTF8(), c.wantCode);
        EXPECT_EQ(product.GetVersionInfo().ToUTF8(), c.wantVersion);
        EXPECT_EQ(product.GetCrypticApplicationName().ToUTF8(), c.wantCryptic);
        VelPDF::CalderPDFLibFinalize();
    }
}

TEST_F(PdfLibraryTest, FindsTheResourceFolderAndTheTemporaryFolder) {
    namespace fs = std::filesystem;
    const std::string package = QuillonTest::tempPath("package");
    fs::create_directories(package + "/CMap");
    VelSys::Packages::GetInstance().AddPackageFolder(FileSpec(package));
    VelPDF::CalderPDFLibInitialize("a", "b", "c");
    EXPECT_EQ(GPrInterface::sInterface->GetSettings()
                  .GetResourceLocation()
                  .GetResourceFolderPath()
                  .GetNativePath(),
              package);
    VelPDF::CalderPDFLibFinalize();

    VelSys::Packages::GetInstance().RemoveAllPackageFolders();
    const std::string resources = QuillonTest::tempPath("rsrc");
    fs::create_directories(resources);
    VelSys::FileSupport::SetAppPackageFolder(0x72737263, FileSpec(resources));
    VelPDF::CalderPDFLibInitialize("a", "b", "c");
    EXPECT_EQ(GPrInterface::sInterface->GetSettings()
                  .GetResourceLocation()
                  .GetResourceFolderPath()
                  .GetNativePath(),
              resources);
    VelSys::FileSupport::SetAppPackageFolder(0x72737263, FileSpec());

    VelPDF::SetCalderPDFLibTempFolder(FileSpec(resources));
    VelPDF::SetCalderPDFLibTempFolder(FileSpec(resources + "/missing"));
    EXPECT_EQ(GFileSystemBase::GetSpecialPath(GFileSystemBase::kTemporaryFolder).GetNativePath(),
              resources);
}

TEST_F(PdfReadersTest, ReadTheInfoDictionaryAsStoredBytes) {
    const std::string utf16("\xFE\xFF\x00\x41\x00\xE9", 6);
    const FileSpec file = pdfFile("info.pdf", [&](QPDF& pdf) {
        QPDFObjectHandle info =
            QPDFObjectHandle::parse("<< /Creator (maker) /CreationDate (D:20200301130509Z) >>");
        info.replaceKey("/Producer", QPDFObjectHandle::newString(utf16));
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
    });
    std::string producer, creator, created;
    EXPECT_TRUE(VelPDF::getProducer(file, producer));
    EXPECT_EQ(producer, utf16);
    // Documented: false even when both were copied.
    EXPECT_FALSE(VelPDF::getCreatorAndCreationDate(file, creator, created));
    EXPECT_EQ(creator, "maker");
    EXPECT_EQ(created, "D:20200301130509Z");
}

TEST_F(PdfReadersTest, MissingOrMistypedValuesLeaveTheOutputs) {
    const FileSpec numeric = pdfFile("numeric.pdf", [](QPDF& pdf) {
        setInfo(pdf, "<< /Producer 12 /Creator << >> >>");
        setCatalog(pdf, "/Metadata", "<< /Type /Metadata >>");
        setCatalog(pdf, "/BrellPNDS", "<< /RDB << /Other 1 >> >>");
    });
    const FileSpec bare = pdfFile("bare.pdf", {});
    const std::string damaged = QuillonTest::tempPath("damaged.pdf");
    QuillonTest::writeBytes(damaged, "%PDF-1.4\nnothing else");
    for (const FileSpec& file :
         {numeric, bare, FileSpec(damaged), FileSpec(QuillonTest::tempPath("none.pdf"))}) {
        std::string producer = "p", creator = "c", created = "d", xml = "x", settings = "s";
        EXPECT_FALSE(VelPDF::getProducer(file, producer));
        EXPECT_FALSE(VelPDF::getCreatorAndCreationDate(file, creator, created));
        EXPECT_FALSE(VelPDF::getMetadata(file, xml));
        EXPECT_FALSE(VelPDF::GetAurelSettings(file, settings));
        EXPECT_EQ(producer + creator + created + xml + settings, "pcdxs") << file.GetPathUtf8();
    }
}

TEST_F(PdfReadersTest, ReadTheXmpStreamDecodedAndCapped) {
    const std::string xml = "<?xpacket begin?><x:xmpmeta/><?xpacket end='w'?>";
    const FileSpec packed = pdfFile("xmp.pdf", [&](QPDF& pdf) {
        pdf.getRoot().replaceKey(
            "/Metadata", QuillonTest::rawStream(pdf, QuillonTest::flate(xml), "/FlateDecode"));
    });
    const FileSpec bomb = pdfFile("xmp-bomb.pdf", [&](QPDF& pdf) {
        pdf.getRoot().replaceKey(
            "/Metadata", QuillonTest::rawStream(pdf, QuillonTest::flate(std::string(65 << 20, ' ')),
                                                "/FlateDecode"));
    });
    std::string out;
    EXPECT_TRUE(VelPDF::getMetadata(packed, out));
    EXPECT_EQ(out, xml);
    out = "kept";
    EXPECT_FALSE(VelPDF::getMetadata(bomb, out));
    EXPECT_EQ(out, "kept");
}

TEST_F(PdfReadersTest, FollowTheColourSettingsPath) {
    const FileSpec full = pdfFile("aurel.pdf", [](QPDF& pdf) {
        setCatalog(pdf, "/BrellPNDS", "<< /RDB << /Aurel << /Settings <00FF41> >> >> >>");
    });
    const FileSpec noAurel = pdfFile("no-aurel.pdf", [](QPDF& pdf) {
        setCatalog(pdf, "/BrellPNDS", "<< /RDB << /Settings (misplaced) >> >>");
    });
    std::string settings;
    EXPECT_TRUE(VelPDF::GetAurelSettings(full, settings));
    EXPECT_EQ(settings, std::string("\0\xFF"
                                    "A",
                                    3));
    settings = "kept";
    EXPECT_FALSE(VelPDF::GetAurelSettings(noAurel, settings));
    EXPECT_EQ(settings, "kept");
}

TEST_F(PdfReadersTest, OpenEncryptedFilesOnlyWithTheEmptyPassword) {
    const FileSpec plain =
        pdfFile("to-encrypt.pdf", [](QPDF& pdf) { setInfo(pdf, "<< /Producer (hidden) >>"); });
    const std::string open = QuillonTest::tempPath("enc-open.pdf");
    const std::string locked = QuillonTest::tempPath("enc-locked.pdf");
    ASSERT_EQ(std::system(("qpdf --allow-weak-crypto --encrypt '' o 128 -- " + plain.GetPathUtf8() +
                           " " + open)
                              .c_str()),
              0);
    ASSERT_EQ(std::system(("qpdf --allow-weak-crypto --encrypt u o 128 -- " + plain.GetPathUtf8() +
                           " " + locked)
                              .c_str()),
              0);
    std::string producer;
    EXPECT_TRUE(VelPDF::getProducer(FileSpec(open), producer));
    EXPECT_EQ(producer, "hidden");
    producer = "kept";
    EXPECT_FALSE(VelPDF::getProducer(FileSpec(locked), producer));
    EXPECT_EQ(producer, "kept");
}
