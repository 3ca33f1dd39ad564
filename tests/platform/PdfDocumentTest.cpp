// The PDF component's writing side: pages inserted by index, content kept,
// saves that are reproducible, checked by qpdf, and never leave a partial
// file under the final name.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "platform/pdf/GException.h"
#include "platform/pdf/GODocument.h"
#include "platform/pdf/GUTF8Encoding.h"
#include "platform/pdf/GUnicodeEncoding.h"
#include "support/PdfTestFiles.h"
#include "support/TestSupport.h"

namespace {

constexpr GRectBase kA4{0, 0, 595.278, 841.89};

GPathName pathName(const std::string& utf8) {
    GPathName path;
    path.SetNativePathString(GString(utf8, GUTF8Encoding::GetInstance()));
    return path;
}

void saveStatic(GODocument& doc, const std::string& path) {
    doc.Save(GADocSaveParams(GADocSaveParams::kStaticID, pathName(path), 0, 0));
}

// Every file in the folder of path, to see that no temporary is left.
std::size_t filesBeside(const std::string& path) {
    std::size_t count = 0;
    for (auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        count += entry.is_regular_file();
    return count;
}

}  // namespace

TEST(PdfDocument, InsertsPagesByIndexAndSavesThem) {
    GODocument doc(true);
    doc.InsertPage(0, kA4).SetContents("0 0 m 10 10 l S");
    doc.InsertPage(0, GRectBase{0, 0, 100, 200}).SetContents("1 0 0 rg");
    doc.InsertPage(2, kA4).SetContents("BT ET");
    EXPECT_THROW(doc.InsertPage(4, kA4), GException);
    EXPECT_THROW(doc.InsertPage(-1, kA4), GException);
    EXPECT_THROW(doc.GetPage(3), GException);
    const std::string path = QuillonTest::tempPath("pages.pdf");
    saveStatic(doc, path);
    EXPECT_EQ(std::system(("qpdf --check " + path + " >/dev/null").c_str()), 0);

    GODocument again(pathName(path));
    ASSERT_EQ(again.GetPageCount(), 3);
    EXPECT_EQ(again.GetPage(0).GetMediaBox(), (GRectBase{0, 0, 100, 200}));
    EXPECT_EQ(again.GetPage(1).GetMediaBox(), kA4);
    EXPECT_EQ(again.GetPage(0).GetContents(), "1 0 0 rg\n");
    EXPECT_EQ(again.GetPage(1).GetContents(), "0 0 m 10 10 l S\n");
    EXPECT_EQ(again.GetPage(2).GetContents(), "BT ET\n");
    // Saved with a static identifier, the same document gives the same bytes.
    const std::string second = QuillonTest::tempPath("pages-again.pdf");
    saveStatic(doc, second);
    EXPECT_EQ(QuillonTest::readBytes(path), QuillonTest::readBytes(second));
}

TEST(PdfDocument, AFailedSaveThrowsAndKeepsTheOldFile) {
    GODocument doc(true);
    // Content that does not compress, so that the file is large.
    std::string noise;
    for (unsigned i = 0, x = 1; i < 200000; ++i)
        noise += static_cast<char>((x = x * 1103515245 + 12345) >> 16);
    doc.InsertPage(0, kA4).SetContents(noise);
    const std::string path = QuillonTest::tempPath("full.pdf");
    QuillonTest::writeBytes(path, "previous");
    const std::size_t before = filesBeside(path);

    // A file-size limit stands in for a full disk.
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 50000;
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(saveStatic(doc, path), GException);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(QuillonTest::readBytes(path), "previous");
    EXPECT_EQ(filesBeside(path), before) << "no temporary file left";
    EXPECT_THROW(saveStatic(doc, QuillonTest::tempPath("no-such-folder/x.pdf")), GException);
    EXPECT_THROW(saveStatic(doc, ""), GException);
}

TEST(PdfEncodings, UTF8IsStrict) {
    const auto& utf8 = GUTF8Encoding::GetInstance();
    EXPECT_EQ(GString("a\xC3\xA9\xF0\x9F\x98\x80", utf8).GetUnicode(), u"a\u00E9\U0001F600");
    EXPECT_EQ(GString(u"a\u00E9\U0001F600").ToUTF8(), "a\xC3\xA9\xF0\x9F\x98\x80");
    for (const char* bad :
         {"\xFF", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) {
        EXPECT_THROW(GString(bad, utf8), GException) << bad;
    }
    EXPECT_THROW(GString(u"\xD800").ToUTF8(), GException);
    EXPECT_EQ(GString(u"A\u00E9").GetBytes(GUnicodeEncoding::GetInstance()),
              std::string("\0A\0\xE9", 4));
    EXPECT_THROW(GString("abc", GUnicodeEncoding::GetInstance()), GException);
}
