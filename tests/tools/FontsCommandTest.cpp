// `quillon fonts` end to end on the Debian font packages.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu";

struct CliRun {
    int status = -1;
    std::string out;
};

CliRun runFonts(const std::string& arguments) {
    CliRun result;
    const std::string command =
        std::string(QUILLON_CLI_PATH) + " fonts " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        result.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<std::string> names(const json& list, const char* key) {
    std::vector<std::string> out;
    for (const auto& item : list) out.push_back(item[key].get<std::string>());
    return out;
}

TEST(FontsCommand, ListsTheFontsOfAFolderNumberedAndSorted) {
    ASSERT_TRUE(fs::exists(kDejaVu / "DejaVuSans.ttf")) << "fonts-dejavu-core is not installed";
    const fs::path folder = QuillonTest::tempPath("fonts-command");
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* file : {"DejaVuSerif.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans.ttf"})
        fs::copy_file(kDejaVu / file, folder / file);
    std::ofstream(folder / "broken.ttf") << "not a font";  // skipped, not fatal

    const CliRun run = runFonts("'" + folder.string() + "' --json");
    ASSERT_EQ(run.status, 0);
    const json listing = json::parse(run.out);
    const json& fonts = listing["fonts"];
    ASSERT_EQ(fonts.size(), 3u);
    // Files in name order, numbered from the first disk-font number up.
    EXPECT_EQ(names(fonts, "ps_name"),
              (std::vector<std::string>{"DejaVuSans-Bold", "DejaVuSans", "DejaVuSerif"}));
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        EXPECT_EQ(fonts[i]["number"].get<int>(), 0x20000000 + static_cast<int>(i));
        EXPECT_EQ(fonts[i]["kind"], "TrueType");
        EXPECT_EQ(fs::path(fonts[i]["file"].get<std::string>()).parent_path(), folder);
    }
    EXPECT_EQ(fonts[0]["style"], "Bold");
    EXPECT_EQ(fonts[1]["family"], "DejaVu Sans");
    EXPECT_EQ(names(listing["families"], "name"),
              (std::vector<std::string>{"DejaVu Sans", "DejaVu Serif"}));
    EXPECT_EQ(listing["families"][0]["fonts"], (json{"DejaVuSans-Bold", "DejaVuSans"}));
    // Neither Courier nor Helvetica: the first font is both defaults.
    EXPECT_EQ(listing["defaults"]["first"], "DejaVuSans-Bold");
    EXPECT_EQ(listing["defaults"]["second"], "DejaVuSans-Bold");
}

TEST(FontsCommand, ListsTheStandardFontsByDefault) {
    const CliRun run = runFonts("--json");
    ASSERT_EQ(run.status, 0) << "no standard fonts listed (fonts-urw-base35)";
    const json listing = json::parse(run.out);
    ASSERT_EQ(listing["fonts"].size(), 35u);
    for (const auto& font : listing["fonts"]) {
        EXPECT_EQ(font["kind"], "Type 1") << font["ps_name"];
        EXPECT_FALSE(font["file"].get<std::string>().empty()) << font["ps_name"];
    }
    std::size_t inFamilies = 0;
    for (const auto& family : listing["families"]) inFamilies += family["fonts"].size();
    EXPECT_EQ(inFamilies, 35u);
}

TEST(FontsCommand, RefusesWhatItCannotList) {
    EXPECT_EQ(runFonts("/no/such/folder").status, 1);
    EXPECT_EQ(runFonts("--sorted").status, 2);
}

}  // namespace
