// The pacifier over the pacify component: temporary PostScript files that
// live with their Pacifier (and its copies), failures thrown as ints after
// the user was told, with no temporary file left behind; and the cache.
// The repair road runs with the component refusing what it could convert
// itself: CFF text made by Ghostscript's pdfwrite is outlined, JPEG 2000
// images made by opj_compress are recompressed, and the repaired copy is
// converted.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "interop/CffTestFiles.h"
#include "interop/PacifierCache.h"
#include "platform/pacify/PDF.h"
#include "platform/velsys/Progress.h"
#include "services/Localization.h"
#include "services/Status.h"
#include "support/PdfTestFiles.h"
#include "support/TestSupport.h"

using QuillonCore::Pacifier;
using QuillonCore::PacifierCache;
using QuillonCore::PacifierSettings;
using VelSys::FileSpec;
namespace fs = std::filesystem;
using namespace std::string_literals;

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

// The picture as OpenJPEG's tool compresses it (extension: .jp2 file or bare
// .j2k codestream).
std::string opjCompress(const std::string& input, const std::string& extension,
                        const std::string& options) {
    const std::string jp2 = input + extension;
    CffTest::run("opj_compress -i '" + input + "' -o '" + jp2 + "' " + options +
                 " >/dev/null 2>&1");
    const std::string bytes = QuillonTest::readBytes(jp2);
    EXPECT_FALSE(bytes.empty()) << "opj_compress " << options;
    return bytes;
}

// A red picture with a blue band, as a JP2 file made by OpenJPEG's tool.
std::string jp2Bytes() {
    const std::string ppm = QuillonTest::tempPath("picture.ppm");
    std::string pixels = "P6\n48 32\n255\n";
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) pixels += y < 4 ? std::string("\0\0\xff", 3) : "\xff\0\0"s;
    QuillonTest::writeBytes(ppm, pixels);
    return opjCompress(ppm, ".jp2", "");
}

// A red of this value with an alpha channel of this opacity: a bare
// codestream of four channels, which does not say what they are.
std::string rgbaJp2Bytes(char red, char alpha) {
    const std::string raw = QuillonTest::tempPath("rgba.raw");
    const std::size_t plane = 48 * 32;
    QuillonTest::writeBytes(
        raw, std::string(plane, red) + std::string(2 * plane, '\0') + std::string(plane, alpha));
    return opjCompress(raw, ".j2k", "-F 48,32,4,8,u");
}

// A grey codestream in more tiles of 8 pixels than the decoder takes.
std::string tinyTilesJ2kBytes() {
    const std::string raw = QuillonTest::tempPath("tiles.raw");
    QuillonTest::writeBytes(raw, std::string(1032 * 1024, '\x80'));
    return opjCompress(raw, ".j2k", "-F 1032,1024,1,8,u -t 8,8 -n 1");
}

// A copy of pdf whose page (index) also paints a JPXDecode image of these
// bytes over most of the page, with the keys of entries (a dictionary) too.
std::string withImage(const std::string& pdf, const std::string& name, const std::string& bytes,
                      int page, const char* colourSpace = nullptr, const char* entries = "<<>>") {
    QPDF doc;
    doc.processFile(pdf.c_str());
    QPDFObjectHandle image = QuillonTest::rawStream(doc, bytes, "/JPXDecode");
    image.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    image.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    image.getDict().replaceKey("/Width", QPDFObjectHandle::newInteger(48));
    image.getDict().replaceKey("/Height", QPDFObjectHandle::newInteger(32));
    if (colourSpace)
        image.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::newName(colourSpace));
    for (const auto& [key, value] : QPDFObjectHandle::parse(entries).ditems())
        image.getDict().replaceKey(key, value);
    QPDFPageObjectHelper target(doc.getAllPages().at(page));
    QPDFObjectHandle resources = target.getAttribute("/Resources", true);
    if (!resources.getKey("/XObject").isDictionary())
        resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
    resources.getKey("/XObject").replaceKey("/Pic", image);
    target.addPageContents(QPDFObjectHandle::newStream(&doc, "q 500 0 0 700 50 70 cm /Pic Do Q"),
                           false);
    const std::string out = QuillonTest::tempPath(name);
    QPDFWriter writer(doc, out.c_str());
    writer.write();
    return out;
}

struct Rgb {
    int r = -1, g = -1, b = -1;
};

// The pixel at the middle of a PostScript page rendered by Ghostscript at
// 36 dpi, and the share of dark pixels of the page.
struct Rendering {
    Rgb middle;
    double ink = 0;
};

Rendering render(const std::string& ps, int page) {
    const std::string out = QuillonTest::tempPath("ps-page.ppm");
    fs::remove(out);
    CffTest::run("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=ppmraw -r36 -dFirstPage=" +
                 std::to_string(page) + " -dLastPage=" + std::to_string(page) + " -sOutputFile='" +
                 out + "' '" + ps + "' >/dev/null 2>&1");
    std::ifstream in(out, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    Rendering result;
    in >> magic >> std::ws;
    // Ghostscript names itself in a comment line of the header.
    while (in.peek() == '#') in.ignore(1 << 16, '\n');
    if (!(in >> width >> height >> maximum) || magic != "P6") return result;
    in.get();
    std::string pixels(static_cast<std::size_t>(width) * height * 3, '\0');
    in.read(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(pixels[i]); };
    const std::size_t middle = (static_cast<std::size_t>(height / 2) * width + width / 2) * 3;
    result.middle = {at(middle), at(middle + 1), at(middle + 2)};
    std::size_t dark = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 3) dark += at(i) + at(i + 1) + at(i + 2) < 300;
    result.ink = static_cast<double>(dark) / (width * static_cast<double>(height));
    return result;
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
    // A host's own query, asked while the conversion runs, cancels it too.
    int asked = 0;
    auto previous = VelSys::Progress::SetCancelQuery([&] { return ++asked >= 2; });
    EXPECT_EQ(
        thrownBy([&] { Pacifier(FileSpec(pdf), -1, 1, 0, nullptr, nullptr, &folder, false); }), 3);
    VelSys::Progress::SetCancelQuery(previous);
    EXPECT_GE(asked, 2);
    EXPECT_EQ(filesIn(folder), 0u);
}

// A relative name that pdftops would read as an option still names its
// file: the pacifier is asked from the folder that holds it.
TEST(Pacifier, ConvertsFilesNamedLikeOptions) {
    const fs::path inputs = QuillonTest::tempPath("option-names");
    fs::create_directories(inputs);
    const VelSys::filref folder = scratchFolder("option-names-ps");
    const std::string source = twoPages("two.pdf");
    struct Restore {
        fs::path folder = fs::current_path();
        ~Restore() { fs::current_path(folder); }
    } restore;
    fs::current_path(inputs);
    for (const char* name : {"-v", "-eps", "-"}) {
        SCOPED_TRACE(name);
        fs::copy_file(source, inputs / name);
        Pacifier pacifier(FileSpec(name), -1, 1, 0, nullptr, nullptr, &folder, false);
        const std::string ps = QuillonTest::readBytes(pacifier.GetPSFileSpec().GetPathUtf8());
        int pages = 0;
        for (auto at = ps.find("%%Page: "); at != std::string::npos;
             at = ps.find("%%Page: ", at + 1))
            ++pages;
        EXPECT_EQ(pages, 2);
        EXPECT_EQ(pacifier.getOriginalName(), name);
    }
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

namespace {

// The component refuses pages that need repair for the life of a test.
class PacifierRepair : public ::testing::Test {
  protected:
    void SetUp() override { PDF_SetRefuseRepairable(true); }
    void TearDown() override { PDF_SetRefuseRepairable(false); }

    static const std::string& cffPdf() {
        static const std::string pdf = CffTest::ghostscriptPdf(
            "repair-gs.pdf", {"Outlined first page", "Second page of text", "Third page"});
        return pdf;
    }
};

TEST_F(PacifierRepair, CffTextIsOutlinedForEveryRangeIncludingAllPages) {
    const VelSys::filref folder = scratchFolder("repair-cff");
    struct Range {
        int first, count, pages;
    };
    // All pages of three, the last two, and one page.
    for (const Range range : {Range{-1, 3, 3}, Range{-1, 1, 3}, Range{2, 2, 2}, Range{3, 1, 1}}) {
        SCOPED_TRACE(std::to_string(range.first) + "+" + std::to_string(range.count));
        {
            Pacifier pacifier(FileSpec(cffPdf()), range.first, range.count, 0, nullptr, nullptr,
                              &folder, false);
            EXPECT_EQ(pacifier.getRepairCode(), 12);
            const std::string ps = QuillonTest::readBytes(pacifier.GetPSFileSpec().GetPathUtf8());
            EXPECT_EQ(ps.find("%%BeginResource: font"), std::string::npos) << "no font is left";
            int pages = 0;
            for (auto at = ps.find("%%Page: "); at != std::string::npos;
                 at = ps.find("%%Page: ", at + 1))
                ++pages;
            EXPECT_EQ(pages, range.pages);
            for (int page = 1; page <= range.pages; ++page)
                EXPECT_GT(render(pacifier.GetPSFileSpec().GetPathUtf8(), page).ink, 0.001)
                    << "page " << page << " shows its text as outlines";
            EXPECT_EQ(filesIn(folder), 2u) << "the PostScript file and the repaired copy";
        }
        EXPECT_EQ(filesIn(folder), 0u);
    }
}

TEST_F(PacifierRepair, Jpeg2000ImagesAreRecompressedOnThePagesOfTheRange) {
    const VelSys::filref folder = scratchFolder("repair-jpx");
    // The image is on page 2: "all pages" must reach it. An image naming
    // RGB with a fourth (alpha) channel stays RGB; that channel is its soft
    // mask only where the image says so (2: the colour is premultiplied). A
    // decode array, ignored for JPEG 2000, must not invert the JPEG.
    const std::string onPage2 = withImage(twoPages("jpx-base.pdf"), "jpx.pdf", jp2Bytes(), 1);
    const auto rgba = [](const char* name, char red, char alpha, const char* entries) {
        return withImage(twoPages(std::string("base-") + name), name, rgbaJp2Bytes(red, alpha), 0,
                         "/DeviceRGB", entries);
    };
    const Rgb red{255, 0, 0}, white{255, 255, 255}, halfRed{255, 128, 128};
    struct Case {
        std::string pdf;
        int first, psPage;
        Rgb middle;
    };
    for (const Case& c :
         {Case{onPage2, -1, 2, red}, Case{onPage2, 2, 1, red},
          Case{rgba("opaque.pdf", '\xff', '\xff', "<< /SMaskInData 1 >>"), 1, 1, red},
          Case{rgba("clear.pdf", '\xff', '\0', "<< /SMaskInData 1 >>"), 1, 1, white},
          Case{rgba("ignored.pdf", '\xff', '\0', "<< >>"), 1, 1, red},
          Case{rgba("premultiplied.pdf", '\x80', '\x80', "<< /SMaskInData 2 >>"), 1, 1, halfRed},
          Case{rgba("decode.pdf", '\xff', '\xff', "<< /Decode [1 0 1 0 1 0] >>"), 1, 1, red}}) {
        SCOPED_TRACE(c.pdf + " from " + std::to_string(c.first));
        Pacifier pacifier(FileSpec(c.pdf), c.first, 1, 0, nullptr, nullptr, &folder, false);
        EXPECT_EQ(pacifier.getRepairCode(), 14);
        const Rgb middle = render(pacifier.GetPSFileSpec().GetPathUtf8(), c.psPage).middle;
        EXPECT_NEAR(middle.r, c.middle.r, 30);
        EXPECT_NEAR(middle.g, c.middle.g, 30);
        EXPECT_NEAR(middle.b, c.middle.b, 30);
    }
    EXPECT_EQ(filesIn(folder), 0u);
}

TEST_F(PacifierRepair, FailedRepairsAreToldThrownAndLeaveNoFile) {
    const VelSys::filref folder = scratchFolder("repair-fail");
    QuillonTest::MessageRecorder said;
    // A CFF font listed but used by no text: nothing to outline.
    const std::string unused = CffTest::withContent(cffPdf(), "repair-unused.pdf", "0 0 m 9 9 l S");
    EXPECT_EQ(
        thrownBy([&] { Pacifier(FileSpec(unused), 1, 1, 0, nullptr, nullptr, &folder, false); }),
        12);
    ASSERT_FALSE(said.said().empty());
    EXPECT_EQ(said.said().front().text, "CFF font error, not resolved");
    EXPECT_EQ(filesIn(folder), 0u);

    // Damaged data, palette indexes, which a JPEG would blur into other
    // colours, and a codestream of 16 512 tiles.
    const std::string damaged =
        withImage(twoPages("jpx-base2.pdf"), "jpx-damaged.pdf", "not JPEG 2000 at all", 0);
    const std::string indexed =
        withImage(twoPages("jpx-base3.pdf"), "jpx-indexed.pdf", jp2Bytes(), 0, nullptr,
                  "<< /ColorSpace [/Indexed /DeviceRGB 0 <FF0000>] >>");
    const std::string tiles =
        withImage(twoPages("jpx-base4.pdf"), "jpx-tiles.pdf", tinyTilesJ2kBytes(), 0);
    for (const std::string& pdf : {damaged, indexed, tiles}) {
        said.clear();
        EXPECT_EQ(
            thrownBy([&] { Pacifier(FileSpec(pdf), 1, 1, 0, nullptr, nullptr, &folder, false); }),
            14)
            << pdf;
        ASSERT_FALSE(said.said().empty());
        EXPECT_EQ(said.said().front().text,
                  QuillonCore::GetLocalizedUTF8String("PDF ERROR/JPEG2000 COMPRESSION", ""));
        EXPECT_EQ(filesIn(folder), 0u);
    }

    // Outlining leaves the JPEG 2000 image: the one further run fails too.
    said.clear();
    const std::string both = withImage(cffPdf(), "cff-and-jpx.pdf", jp2Bytes(), 0);
    EXPECT_EQ(
        thrownBy([&] { Pacifier(FileSpec(both), 1, 1, 0, nullptr, nullptr, &folder, false); }), 14);
    ASSERT_FALSE(said.said().empty());
    EXPECT_EQ(said.said().front().text,
              QuillonCore::GetLocalizedUTF8String("PDF ERROR/JPEG2000 COMPRESSION", ""));
    EXPECT_EQ(filesIn(folder), 0u);
}

}  // namespace
