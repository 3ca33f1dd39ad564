// The pacify component on PDFs made in the test: PostScript through the
// output callback that Ghostscript reads, per-page progress, page ranges
// checked first, cancellation and refused writes, unreadable inputs, and the
// refusal of pages that need repair.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pacify/PDF.h"
#include "support/PdfTestFiles.h"
#include "support/TestSupport.h"

namespace {

// A PDF of pages, each with a blue square, as a file.
std::string threePages(const std::string& name, const std::function<void(QPDF&)>& edit = {}) {
    const std::string path = QuillonTest::tempPath(name);
    QuillonTest::writeBytes(
        path, QuillonTest::pdfBytes([&](QPDF& pdf) {
            QPDFObjectHandle first = pdf.getAllPages()[0];
            first.replaceKey("/Contents",
                             QPDFObjectHandle::newStream(&pdf, "0 0 1 rg 100 100 200 200 re f"));
            for (int i = 0; i < 2; ++i) {
                QPDFObjectHandle copy = first.shallowCopy();
                pdf.addPage(pdf.makeIndirectObject(copy), false);
            }
            if (edit) edit(pdf);
        }));
    return path;
}

struct Conversion {
    int code = -1;
    std::string postscript;
    std::vector<std::string> messages;
    int idleCalls = 0;
    int stopAfterIdle = -1;  // the idle callback says stop after this many calls
    bool refuseOutput = false;
    std::vector<std::string> warnings;
    std::string error;  // the component's text for a failed run
};

int pacify(const std::string& input, int first, int count, Conversion& run) {
    PDFParams params;
    std::strncpy(reinterpret_cast<char*>(params.bytes), input.c_str(), 255);
    PDFHandle job = PDF_Initialise(
        &params,
        [](const char* text, void* run) {
            static_cast<Conversion*>(run)->messages.push_back(text);
        },
        &run,
        [](int, const char* text, void* run) {
            static_cast<Conversion*>(run)->warnings.push_back(text);
        },
        &run);
    if (!job) return run.code = PDF_GetError(nullptr);
    PDF_SetIdleCallback(
        job,
        [](void* context) {
            Conversion& run = *static_cast<Conversion*>(context);
            return run.stopAfterIdle < 0 || ++run.idleCalls <= run.stopAfterIdle;
        },
        &run);
    PDF_SetOutputCallback(
        job,
        [](const unsigned char* bytes, int length, void* context) {
            Conversion& run = *static_cast<Conversion*>(context);
            run.postscript.append(reinterpret_cast<const char*>(bytes), length);
            return !run.refuseOutput;
        },
        &run);
    count == 1 ? PDF_Pacify(job, first, "out.ps") : PDF_PacifyRange(job, first, count, "out.ps");
    run.code = PDF_GetError(job);
    run.error = PDF_GetErrorMessage(job);
    PDF_Dispose(job);
    return run.code;
}

int countPages(const std::string& postscript) {
    int n = 0;
    for (std::size_t at = 0; (at = postscript.find("%%Page:", at)) != std::string::npos; ++at) ++n;
    return n;
}

// A PDF written byte by byte from its objects (numbered from 1), for page
// trees qpdf would not write.
std::string rawPdf(const std::vector<std::string>& objects) {
    std::string pdf = "%PDF-1.4\n";
    std::string xref = "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
        xref += entry;
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t start = pdf.size();
    return pdf + xref + "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n";
}

}  // namespace

TEST(Pacify, ConvertsPageRangesThatGhostscriptReads) {
    const std::string pdf = threePages("three.pdf");
    const struct {
        int first, count, pages;
    } cases[] = {{1, 1, 1}, {2, 2, 2}, {-1, 1, 3}, {3, 1, 1}};
    for (const auto& c : cases) {
        Conversion run;
        ASSERT_EQ(pacify(pdf, c.first, c.count, run), kPDFNoError) << c.first;
        EXPECT_EQ(countPages(run.postscript), c.pages);
        ASSERT_EQ(run.messages.size(), static_cast<std::size_t>(c.pages));
        EXPECT_EQ(run.messages.back(),
                  "Page " + std::to_string(c.pages) + " of " + std::to_string(c.pages));
        const std::string ps = QuillonTest::tempPath("three.ps");
        QuillonTest::writeBytes(ps, run.postscript);
        EXPECT_EQ(
            std::system(("gs -q -dNODISPLAY -dBATCH -dNOPAUSE " + ps + " >/dev/null 2>&1").c_str()),
            0);
    }
}

TEST(Pacify, RefusesWhatItCannotConvert) {
    const std::string pdf = threePages("range.pdf");
    const std::string damaged = QuillonTest::tempPath("damaged.pdf");
    QuillonTest::writeBytes(damaged, "%PDF-1.4\nno objects at all");
    const std::string locked = QuillonTest::tempPath("locked.pdf");
    ASSERT_EQ(std::system(("qpdf --encrypt u o 256 -- " + pdf + " " + locked).c_str()), 0);
    const struct {
        std::string file;
        int first, count, code;
    } cases[] = {
        {pdf, 0, 1, kPDFRangeCheck},           {pdf, 4, 1, kPDFRangeCheck},
        {pdf, 2, 3, kPDFRangeCheck},           {pdf, 1, 0, kPDFRangeCheck},
        {pdf, 2, 2147483647, kPDFRangeCheck},  {damaged, 1, 1, kPDFSyntax},
        {locked, 1, 1, kPDFEncrypted},         {QuillonTest::tempPath("missing.pdf"), 1, 1, kPDFIO},
        {std::string(300, 'x'), 1, 1, kPDFIO},  // a path that does not fit the record
    };
    for (const auto& c : cases) {
        Conversion run;
        EXPECT_EQ(pacify(c.file, c.first, c.count, run), c.code) << c.file << " " << c.first;
        EXPECT_TRUE(run.postscript.empty());
    }
}

TEST(Pacify, StopsWhenCancelledOrRefused) {
    const std::string pdf = threePages("stop.pdf");
    Conversion cancelled;
    cancelled.stopAfterIdle = 0;
    EXPECT_EQ(pacify(pdf, -1, 1, cancelled), kPDFInternal);
    Conversion refused;
    refused.refuseOutput = true;
    EXPECT_EQ(pacify(pdf, -1, 1, refused), kPDFIO);
}

TEST(Pacify, RefusesPagesThatNeedRepairWhenAsked) {
    const std::string cff = threePages("cff.pdf", [](QPDF& pdf) {
        QPDFObjectHandle font =
            QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /X >>");
        QPDFObjectHandle descriptor = QPDFObjectHandle::parse("<< /Type /FontDescriptor >>");
        descriptor.replaceKey("/FontFile3", QuillonTest::rawStream(pdf, "not a font"));
        font.replaceKey("/FontDescriptor", descriptor);
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", QPDFObjectHandle::newDictionary());
        resources.getKey("/Font").replaceKey("/F1", pdf.makeIndirectObject(font));
        QPDFObjectHandle(pdf.getAllPages()[2]).replaceKey("/Resources", resources);
    });
    const std::string jpx = threePages("jpx.pdf", [](QPDF& pdf) {
        QPDFObjectHandle image = QuillonTest::rawStream(pdf, "not jpx", "/JPXDecode");
        image.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
        QPDFObjectHandle resources = QPDFObjectHandle::parse("<< /XObject << >> >>");
        resources.getKey("/XObject").replaceKey("/Im1", image);
        QPDFObjectHandle(pdf.getAllPages()[1]).replaceKey("/Resources", resources);
    });
    PDF_SetRefuseRepairable(true);
    Conversion run;
    EXPECT_EQ(pacify(cff, 3, 1, run), kPDFCFFConversion);
    EXPECT_EQ(pacify(cff, -1, 1, run), kPDFCFFConversion);
    EXPECT_EQ(pacify(jpx, 1, 2, run), kPDFJPEG2000);
    EXPECT_EQ(pacify(cff, 1, 2, run), kPDFNoError) << "pages without CFF text";
    PDF_SetRefuseRepairable(false);
    Conversion converted;
    EXPECT_EQ(pacify(cff, 1, 1, converted), kPDFNoError);
}

// What pdftops says reaches the warning callback line by line, also when it
// converts the page anyway; and a run that ends well with pages missing fails.
TEST(Pacify, PassesTheConvertersMessagesOnAndCountsItsPages) {
    // Page 2 paints a Flate stream damaged in its middle.
    const std::string flate = threePages("flate.pdf", [](QPDF& pdf) {
        std::string content;
        for (int i = 0; i < 50; ++i) content += "0 0 1 rg 100 100 200 200 re f\n";
        std::string deflated = QuillonTest::flate(content);
        deflated.replace(20, 30, std::string(30, '\xff'));
        QPDFObjectHandle(pdf.getAllPages()[1])
            .replaceKey("/Contents", QuillonTest::rawStream(pdf, deflated, "/FlateDecode"));
    });
    Conversion damaged;
    EXPECT_EQ(pacify(flate, 1, 3, damaged), kPDFNoError) << damaged.error;
    EXPECT_EQ(countPages(damaged.postscript), 3);
    std::string said;
    for (const std::string& warning : damaged.warnings) {
        EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
        said += warning + "|";
    }
    EXPECT_NE(said.find("flate stream"), std::string::npos) << said;

    Conversion clean;
    EXPECT_EQ(pacify(threePages("clean.pdf"), 1, 3, clean), kPDFNoError);
    EXPECT_TRUE(clean.warnings.empty());

    // The second entry of the page tree is a number: qpdf counts it as a
    // page, pdftops writes the first page only and exits with 0.
    const std::string tree = QuillonTest::tempPath("tree.pdf");
    QuillonTest::writeBytes(
        tree, rawPdf({"<< /Type /Catalog /Pages 2 0 R >>",
                      "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>",
                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
                      "<< /Length 30 >>\nstream\n0 0 1 rg 100 100 200 200 re f\nendstream", "42"}));
    Conversion missing;
    EXPECT_EQ(pacify(tree, 1, 2, missing), kPDFPageDescription);
    EXPECT_NE(missing.error.find("pdftops wrote 1 of 2 pages"), std::string::npos) << missing.error;
}
