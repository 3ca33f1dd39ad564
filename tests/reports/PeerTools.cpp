/*
 * Run shell command lines for the tests and render PDF pages into memory. RunTool captures a
 * command's exit status together with its merged standard output and error. Quote makes a single
 * shell word of any argument. RenderPage builds a pdftoppm command with Quote, runs it through
 * RunTool, then reads the 8-bit P6 file written at the temporary stem into a Picture.
 */
#include "reports/PeerTools.h"

#include <sys/wait.h>
#include <cstdio>
#include <fstream>

#include "support/TestSupport.h"

namespace ReportsTest {

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    // Each single quote becomes '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'.
    for (char ch : text) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

ToolRun RunTool(const std::string& command) {
    ToolRun run;
    // If popen fails, the run keeps status -1 and empty output.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    int status = pclose(pipe);
    // A command ended by a signal reports -1 rather than an exit code.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

Picture RenderPage(const std::string& pdf, int page, int dpi) {
    const std::string stem = QuillonTest::tempPath("render-page");
    const std::string p = std::to_string(page);
    Picture picture;
    // With -f and -l on the same page and -singlefile, pdftoppm writes just stem + ".ppm".
    if (RunTool("pdftoppm -r " + std::to_string(dpi) + " -f " + p + " -l " + p + " -singlefile " +
                Quote(pdf) + " " + Quote(stem))
            .status != 0)
        return picture;
    std::ifstream in(stem + ".ppm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> picture.width >> picture.height >> maxValue;
    // Skips the single whitespace byte that separates the header from the binary pixels.
    in.get();
    if (magic != "P6" || maxValue != 255 || picture.width <= 0 || picture.height <= 0) return {};
    picture.rgb.resize(std::size_t(picture.width) * picture.height * 3);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), std::streamsize(picture.rgb.size()));
    // A short read of the pixel bytes also gives an empty picture.
    if (!in) return {};
    return picture;
}

}  // namespace ReportsTest
