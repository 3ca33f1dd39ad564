// `quillon pdfinfo` end to end on PDFs made by qpdf in the test.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "support/PdfTestFiles.h"
#include "support/TestSupport.h"

using nlohmann::json;

namespace {

// Runs the quillon pdfinfo command as a child process on PDFs built in the test and checks its
// exit status and JSON output. pdfFile turns an edit callback into PDF bytes through the test
// support and writes them to a temporary path, and pdfinfo runs the command through the shell with
// stderr discarded and collects stdout. The first test fills the document information, a metadata
// stream, a catalog entry and a second page, then reads each back. The second expects status 1 for
// files that cannot be read and 2 for bad usage.
struct CliRun {
    int status;
    std::string out;
};

CliRun pdfinfo(const std::string& arguments) {
    const std::string command =
        std::string(QUILLON_CLI_PATH) + " pdfinfo " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char chunk[4096];
    // Reads until fread returns 0, so the whole of stdout is collected before pclose waits for the
    // child.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
    const int status = pclose(pipe);
    // A child that did not exit normally, for example one killed by a signal, reports -1, which
    // matches no expected status.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string pdfFile(const std::string& name, const std::function<void(QPDF&)>& edit) {
    const std::string path = QuillonTest::tempPath(name);
    QuillonTest::writeBytes(path, QuillonTest::pdfBytes(edit));
    return path;
}

}  // namespace

TEST(PdfInfoCommand, PrintsTheMetadataAsJson) {
    const std::string full = pdfFile("full.pdf", [](QPDF& pdf) {
        QPDFObjectHandle info =
            QPDFObjectHandle::parse("<< /Producer (p\\(1\\)) /CreationDate (D:20200301130509Z) >>");
        info.replaceKey("/Creator",
                        QPDFObjectHandle::newString(std::string("\xFE\xFF\0A\0\xE9", 6)));
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
        pdf.getRoot().replaceKey("/Metadata", QuillonTest::rawStream(pdf, "<x:xmpmeta/>"));
        pdf.getRoot().replaceKey(
            "/BrellPNDS", QPDFObjectHandle::parse("<< /RDB << /Aurel << /Settings (cs) >> >> >>"));
        QPDFObjectHandle first = pdf.getAllPages()[0];
        QPDFObjectHandle second = first.shallowCopy();
        // A shallow copy of the first page, appended after it, makes the page count 2.
        pdf.addPage(pdf.makeIndirectObject(second), false);
    });
    CliRun run = pdfinfo("--json " + full);
    ASSERT_EQ(run.status, 0);
    const json info = json::parse(run.out);
    EXPECT_EQ(info["pages"], 2);
    EXPECT_EQ(info["creator"], "A\u00E9");
    EXPECT_EQ(info["producer"], "p(1)");
    EXPECT_EQ(info["creation_date"], "D:20200301130509Z");
    // 12 is the length of the stream's content "<x:xmpmeta/>".
    EXPECT_EQ(info["xmp_length"], 12);
    EXPECT_EQ(info["colour_settings"], "cs");

    run = pdfinfo("--json " + pdfFile("bare.pdf", {}));
    ASSERT_EQ(run.status, 0);
    // operator[] on the non-const parsed value inserts a missing key as null, so an absent key and
    // an explicit null both pass.
    for (const char* absent :
         {"creator", "producer", "creation_date", "xmp_length", "colour_settings"})
        EXPECT_TRUE(json::parse(run.out)[absent].is_null()) << absent;
}

TEST(PdfInfoCommand, RefusesUnreadableFiles) {
    const std::string plain = pdfFile("plain.pdf", {});
    const std::string locked = QuillonTest::tempPath("locked.pdf");
    // qpdf makes a password-protected copy of the plain file, which pdfinfo must refuse.
    ASSERT_EQ(std::system(("qpdf --encrypt u o 256 -- " + plain + " " + locked).c_str()), 0);
    const std::string damaged = QuillonTest::tempPath("damaged.pdf");
    QuillonTest::writeBytes(damaged, "%PDF-1.7\ngarbage");
    for (const std::string& file : {locked, damaged, QuillonTest::tempPath("missing.pdf")})
        EXPECT_EQ(pdfinfo(file).status, 1) << file;
    // No argument at all, or an unknown option after the file, is a usage error rather than a read
    // failure.
    EXPECT_EQ(pdfinfo("").status, 2);
    EXPECT_EQ(pdfinfo(plain + " --bogus").status, 2);
}
