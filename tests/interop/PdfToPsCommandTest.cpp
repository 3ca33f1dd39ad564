// `quillon pdf2ps` end to end: file names that look like options, page
// ranges checked before converting, the converter's messages on stderr, and
// a converter that is missing or writes fewer pages than asked.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/PdfTestFiles.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

struct CliRun {
    int status = -1;
    std::string out, err;
};

// quillon pdf2ps with arguments (shell words), run in folder, with a shell
// prefix such as "PATH=... ".
CliRun pdf2ps(const std::string& arguments, const fs::path& folder = fs::current_path(),
              const std::string& prefix = "") {
    const std::string errors = QuillonTest::tempPath("pdf2ps-stderr.txt");
    const std::string command = "cd '" + folder.string() + "' && " + prefix + "'" +
                                QUILLON_CLI_PATH + "' pdf2ps " + arguments + " 2>'" + errors + "'";
    CliRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = QuillonTest::readBytes(errors);
    return run;
}

// A PDF of pages, each with a blue square; the page (from 1) named by
// damagedPage paints a Flate stream damaged in its middle.
std::string pages(const std::string& path, int count, int damagedPage = 0) {
    QuillonTest::writeBytes(
        path, QuillonTest::pdfBytes([&](QPDF& pdf) {
            QPDFObjectHandle first = pdf.getAllPages()[0];
            first.replaceKey("/Contents",
                             QPDFObjectHandle::newStream(&pdf, "0 0 1 rg 100 100 200 200 re f"));
            for (int i = 1; i < count; ++i) {
                QPDFObjectHandle copy = first.shallowCopy();
                pdf.addPage(pdf.makeIndirectObject(copy), false);
            }
            if (damagedPage < 1) return;
            std::string content;
            for (int i = 0; i < 50; ++i) content += "0 0 1 rg 100 100 200 200 re f\n";
            std::string deflated = QuillonTest::flate(content);
            deflated.replace(20, 30, std::string(30, '\xff'));
            QPDFObjectHandle(pdf.getAllPages()[damagedPage - 1])
                .replaceKey("/Contents", QuillonTest::rawStream(pdf, deflated, "/FlateDecode"));
        }));
    return path;
}

int pageComments(const std::string& path) {
    const std::string ps = QuillonTest::readBytes(path);
    int n = 0;
    for (auto at = ps.find("%%Page: "); at != std::string::npos; at = ps.find("%%Page: ", at + 1))
        ++n;
    return n;
}

fs::path scratchFolder(const std::string& name) {
    const fs::path folder = QuillonTest::tempPath(name);
    fs::create_directories(folder);
    return folder;
}

}  // namespace

// A file named like a pdftops option is converted as the file it is (after
// "--", which ends the command's own options).
TEST(PdfToPsCommand, ConvertsFilesNamedLikeOptions) {
    const fs::path folder = scratchFolder("option-names");
    const std::string source = pages(QuillonTest::tempPath("two.pdf"), 2);
    for (const char* name : {"-v", "-eps", "-"}) {
        SCOPED_TRACE(name);
        fs::copy_file(source, folder / name);
        const CliRun run = pdf2ps(std::string("-- '") + name + "' out.ps", folder);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(pageComments((folder / "out.ps").string()), 2);
        fs::remove(folder / "out.ps");
    }
}

TEST(PdfToPsCommand, BadPageRangesAreRefused) {
    const std::string pdf = pages(QuillonTest::tempPath("three.pdf"), 3);
    const fs::path folder = scratchFolder("ranges");
    struct Case {
        std::string options;
        int status;
        std::string said;
    };
    const Case cases[] = {
        {"--count 0", 2, "--count needs a whole number from 1, not '0'"},
        {"--count -3", 2, "--count needs a whole number from 1, not '-3'"},
        {"--first -3", 2, "--first needs a whole number from 1, not '-3'"},
        {"--first 0", 2, "--first needs a whole number from 1, not '0'"},
        {"--first x", 2, "--first needs a whole number from 1, not 'x'"},
        {"--first 4", 1, "the document has 3 pages; pages 4 to 4 were asked"},
        {"--first 2 --count 3", 1, "the document has 3 pages; pages 2 to 4 were asked"},
    };
    for (const Case& c : cases) {
        const CliRun run = pdf2ps("'" + pdf + "' out.ps " + c.options, folder);
        EXPECT_EQ(run.status, c.status) << c.options << "\n" << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.options << "\n" << run.err;
        EXPECT_FALSE(fs::exists(folder / "out.ps")) << c.options;
    }
}

// pdftops draws a damaged page as best it can: its messages are the user's
// only sign of it.
TEST(PdfToPsCommand, PrintsTheConvertersMessages) {
    const std::string pdf = pages(QuillonTest::tempPath("flate.pdf"), 2, 2);
    const fs::path folder = scratchFolder("messages");
    const CliRun run = pdf2ps("'" + pdf + "' out.ps", folder);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("quillon pdf2ps: pdftops: Syntax Error"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("flate stream"), std::string::npos) << run.err;
    EXPECT_EQ(pageComments((folder / "out.ps").string()), 2);
}

// PATH leads to no pdftops, or to one that ends well without writing pages.
TEST(PdfToPsCommand, AMissingOrSilentConverterFails) {
    const std::string pdf = pages(QuillonTest::tempPath("one.pdf"), 1);
    const fs::path folder = scratchFolder("converter");
    const fs::path empty = scratchFolder("no-tools");
    const fs::path fake = scratchFolder("fake-tools");
    QuillonTest::writeBytes((fake / "pdftops").string(),
                            "#!/bin/sh\necho '%!PS-Adobe-3.0'\necho 'no pages today' >&2\n");
    fs::permissions(fake / "pdftops", fs::perms::owner_all);
    struct Case {
        std::string path;
        std::vector<std::string> said;
    };
    for (const Case& c :
         {Case{empty.string(), {"pdftops was not found on PATH"}},
          Case{fake.string(),
               {"quillon pdf2ps: pdftops: no pages today", "pdftops wrote 0 of 1 pages"}}}) {
        const CliRun run = pdf2ps("'" + pdf + "' out.ps", folder, "PATH='" + c.path + "' ");
        EXPECT_EQ(run.status, 1) << c.path << "\n" << run.err;
        for (const std::string& said : c.said)
            EXPECT_NE(run.err.find(said), std::string::npos) << c.path << "\n" << run.err;
        EXPECT_FALSE(fs::exists(folder / "out.ps"));
    }
}
