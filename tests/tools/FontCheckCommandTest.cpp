// `quillon fontcheck` end to end on a folder holding one DejaVu font.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

int run(const std::string& arguments, const std::string& out) {
    const int status = std::system(
        (std::string(QUILLON_CLI_PATH) + " fontcheck " + arguments + " >" + out + " 2>/dev/null")
            .c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

json jsonOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

class FontCheckCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kDejaVuSans)) << "fonts-dejavu-core is not installed";
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(kDejaVuSans, folder / "DejaVuSans.ttf");
    }
    json check(const std::string& arguments) {
        const std::string out = QuillonTest::tempPath("fontcheck.json");
        EXPECT_EQ(run("--folder '" + folder.string() + "' --json " + arguments, out), 0);
        return jsonOf(out);
    }

    const fs::path folder = QuillonTest::tempPath("fontcheck-folder");
};

TEST_F(FontCheckCommand, PresentMissingPageAndGhostFonts) {
    const json report = check("DejaVuSans Futura KELM04_Futura KELM04_DejaVuSans qbxGF_Optima");
    const json& fonts = report["fonts"];
    ASSERT_EQ(fonts.size(), 5u);
    struct Expected {
        int job;
        const char* kind;
        const char* useName;
        int marker;  // 0: none
    };
    const Expected expected[] = {
        {1, "present", "DejaVuSans", 0},
        {2, "replacement", "DejaVuSans", 1},  // the only font is the default
        {3 | 0x10000, "replacement", "DejaVuSans", 2},
        {4 | 0x10000, "present", "KELM04_DejaVuSans", 0},
        {5, "ghost", "qbxGF_Optima", 0},
    };
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        const json& font = fonts[i];
        EXPECT_EQ(font["job"], expected[i].job) << font.dump();
        EXPECT_EQ(font["kind"], expected[i].kind) << font.dump();
        EXPECT_EQ(font["use_name"], expected[i].useName) << font.dump();
        EXPECT_EQ(font.value("marker", 0), expected[i].marker) << font.dump();
    }
    EXPECT_EQ(fonts[4]["use"], 0x10000000);
    EXPECT_EQ(fonts[4]["written_as"], "Optima");

    const json& list = report["replacements"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["missing"], "Futura");
    EXPECT_EQ(list[0]["job"], 2);
    EXPECT_EQ(list[1]["unicode"], 0x421);
    EXPECT_EQ(list[1]["use_name"], "KELM04_DejaVuSans") << "the page of the replacement font";
}

TEST_F(FontCheckCommand, ContoursLeaveMissingFontsWithoutFont) {
    const json report = check("--contours Futura DejaVuSans");
    EXPECT_EQ(report["fonts"][0]["kind"], "contours");
    EXPECT_EQ(report["fonts"][0]["use"], -1);
    EXPECT_EQ(report["fonts"][1]["kind"], "present");
    EXPECT_TRUE(report["replacements"].empty());
}

TEST_F(FontCheckCommand, BadUsageIsRefused) {
    const std::string out = QuillonTest::tempPath("fontcheck-usage.txt");
    EXPECT_EQ(run("", out), 2);
    EXPECT_EQ(run("Futura --size 3", out), 2);
    EXPECT_EQ(run("Futura --folder /no/such/folder", out), 1);
}

}  // namespace
