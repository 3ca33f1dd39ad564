// The pacifier over the pacify component: temporary PostScript files that
// live with their Pacifier (and its copies), failures thrown as ints after
// the user was told, with no temporary file left behind; and the cache.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "interop/PacifierCache.h"
#include "services/Localization.h"
#include "services/Status.h"
#include "support/PdfTestFiles.h"
#include "support/TestSupport.h"

using QuillonCore::Pacifier;
using QuillonCore::PacifierCache;
using QuillonCore::PacifierSettings;
using VelSys::FileSpec;
namespace fs = std::filesystem;

namespace {

std::string twoPages(const std::string& name) {
    const std::string path = QuillonTest::tempPath(name);
    QuillonTest::writeBytes(
        path, QuillonTest::pdfBytes([](QPDF& pdf) {
            QPDFObjectHandle first = pdf.getAllPages()[0];
            first.replaceKey("/Contents",
                             QPDFObjectHandle::newStream(&pdf, "1 0 0 rg 50 50 100 100 re f"));
            QPDFObjectHandle copy = first.shallowCopy();
            pdf.addPage(pdf.makeIndirectObject(copy), false);
        }));
    return path;
}

// A fresh folder for one test's temporary files.
VelSys::filref scratchFolder(const std::string& name) {
    const std::string folder = QuillonTest::tempPath(name);
    fs::create_directories(folder);
    return VelSys::filref(folder);
}

std::size_t filesIn(const VelSys::filref& folder) {
    return std::distance(fs::directory_iterator(folder.getFullPathAsUtf8()),
                         fs::directory_iterator());
}

int thrownBy(const std::function<void()>& make) {
    try {
        make();
    } catch (int code) {
        return code;
    }
    return 0;
}

}  // namespace

TEST(Pacifier, KeepsItsPostScriptAsLongAsACopyLives) {
    const std::string pdf = twoPages("pacify.pdf");
    const VelSys::filref folder = scratchFolder("pacify-ok");
    auto made =
        std::make_unique<Pacifier>(FileSpec(pdf), 1, 2, 0, nullptr, nullptr, &folder, false);
    const std::string ps = made->GetPSFileSpec().GetPathUtf8();
    EXPECT_EQ(made->getOriginalFullName(), pdf);
    EXPECT_EQ(made->getOriginalName(), "pacify.pdf");
    EXPECT_EQ(
        std::system(("gs -q -dNODISPLAY -dBATCH -dNOPAUSE " + ps + " >/dev/null 2>&1").c_str()), 0);
    auto copy = std::make_unique<Pacifier>(*made);
    made.reset();
    EXPECT_TRUE(fs::exists(ps)) << "the copy still uses it";
    copy.reset();
    EXPECT_FALSE(fs::exists(ps));
    EXPECT_EQ(filesIn(folder), 0u);
}

TEST(Pacifier, FailuresAreToldThrownAndLeaveNoFile) {
    const std::string pdf = twoPages("pacify-fail.pdf");
    const VelSys::filref folder = scratchFolder("pacify-fail");
    const VelSys::filref missingFolder(QuillonTest::tempPath("no-such-folder"));
    QuillonTest::MessageRecorder said;
    struct Case {
        std::string file;
        int first, count;
        const VelSys::filref* folder;
        int code;
        std::string told;
    };
    const Case cases[] = {
        {pdf, 3, 1, &folder, 7, "PDF ERROR/RANGECHECK"},
        {QuillonTest::tempPath("absent.pdf"), 1, 1, &folder, 2, "PDF ERROR/IO"},
        {"/" + std::string(300, 'p') + ".pdf", 1, 1, &folder, 2, "PDF ERROR/IO"},
        {pdf, 1, 1, &missingFolder, -1, "CANNOT CREATE TEMPFILE"},
    };
    for (const Case& c : cases) {
        said.clear();
        EXPECT_EQ(thrownBy([&] {
                      Pacifier(FileSpec(c.file), c.first, c.count, 0, nullptr, nullptr, c.folder,
                               false);
                  }),
                  c.code);
        ASSERT_FALSE(said.said().empty());
        EXPECT_EQ(said.said().front().text, QuillonCore::GetLocalizedUTF8String(c.told, ""));
        EXPECT_EQ(filesIn(folder), 0u);
    }
    QuillonCore::Status::SetCancelled(true);
    EXPECT_EQ(
        thrownBy([&] { Pacifier(FileSpec(pdf), -1, 1, 0, nullptr, nullptr, &folder, false); }), 3);
    QuillonCore::Status::SetCancelled(false);
    EXPECT_EQ(filesIn(folder), 0u);
}

TEST(PacifierCache, ServesTheSameUnchangedFileWithTheSameSettings) {
    const std::string pdf = twoPages("cached.pdf");
    const VelSys::filref folder = scratchFolder("pacify-cache");
    PacifierCache& cache = *PacifierCache::instance();
    auto* pacifier = new Pacifier(FileSpec(pdf), 1, 0, nullptr, nullptr, &folder, false);
    cache.replace(pacifier, PacifierSettings(7));
    EXPECT_TRUE(cache.hasPacifier(FileSpec(pdf), PacifierSettings(7)));
    EXPECT_FALSE(cache.hasPacifier(FileSpec(pdf), PacifierSettings(8)));
    cache.replace(pacifier, PacifierSettings(8));
    EXPECT_EQ(cache.getPacifier(), pacifier) << "kept, settings updated";
    EXPECT_TRUE(cache.hasPacifier(FileSpec(pdf), PacifierSettings(8)));
    std::ofstream(pdf, std::ios::app) << "\n% changed on disk\n";
    EXPECT_FALSE(cache.hasPacifier(FileSpec(pdf), PacifierSettings(8)));
    cache.clear();
    EXPECT_FALSE(cache.hasPacifier());
    EXPECT_EQ(filesIn(folder), 0u);
}
