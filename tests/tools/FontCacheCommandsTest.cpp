// `quillon font-metrics`, `quillon glyphs` and `quillon fontcache` end to end
// on the standard PostScript fonts and on a TrueType folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>

#include "support/TestSupport.h"

namespace {

int run(const std::string& arguments, const std::string& out = "/dev/null") {
    const int status = std::system(
        (std::string(QUILLON_CLI_PATH) + " " + arguments + " >" + out + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string textOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FontCacheCommands, FontMetricsAsJsonGivesTheAfmWidthsAndGlyphNames) {
    const std::string out = QuillonTest::tempPath("metrics.json");
    ASSERT_EQ(run("font-metrics NimbusRoman-Regular --json", out), 0);
    const auto info = nlohmann::json::parse(textOf(out));
    EXPECT_EQ(info["font"], "NimbusRoman-Regular");
    bool sawA = false;
    for (const auto& c : info["codes"]) {
        if (c["code"] != 65) continue;
        sawA = true;
        EXPECT_EQ(c["unicode"], "U+0041");
        EXPECT_EQ(c["glyph"], "A");
        EXPECT_EQ(c["width_1000_em"], 722);  // the AFM's WX
    }
    EXPECT_TRUE(sawA);
}

TEST(FontCacheCommands, GlyphsWritesOnePathPerDrawnCharacter) {
    const std::string svg = QuillonTest::tempPath("glyphs.svg");
    ASSERT_EQ(
        run("glyphs DejaVuSans 'A b€' --folder /usr/share/fonts/truetype/dejavu --size 20 -o " +
            svg),
        0);
    const std::string text = textOf(svg);
    const std::regex path("<path ");
    EXPECT_EQ(
        std::distance(std::sregex_iterator(text.begin(), text.end(), path), std::sregex_iterator()),
        3)
        << "A, b and the euro sign; the space has no contour";
    EXPECT_NE(text.find("data-char=\"\xE2\x82\xAC\""), std::string::npos);
}

TEST(FontCacheCommands, ErrorsAndUsage) {
    struct Case {
        const char* arguments;
        int status;
    } cases[] = {
        {"font-metrics NoSuchFont", 1},
        {"font-metrics", 2},
        {"font-metrics NimbusRoman-Regular --folder /no/such/folder", 1},
        {"glyphs NimbusRoman-Regular Abc", 2},
        {"glyphs NimbusRoman-Regular Abc --size -3 -o /dev/null", 2},
        {"glyphs NimbusRoman-Regular Abc -o /no/such/folder/x.svg", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.arguments), c.status) << c.arguments;
}

// The width of a code as `font-metrics` reads it from the font file.
int diskWidth(const std::string& font, int code) {
    const std::string out = QuillonTest::tempPath("disk-metrics.json");
    if (run("font-metrics " + font + " --json", out) != 0) return -1;
    const auto metrics = nlohmann::json::parse(textOf(out));
    for (const auto& c : metrics["codes"])
        if (c["code"] == code) return c["width"];
    return -1;
}

const nlohmann::json* fontNamed(const nlohmann::json& fonts, const std::string& name) {
    for (const auto& f : fonts)
        if (f["font"] == name) return &f;
    return nullptr;
}

int widthIn(const nlohmann::json& font, int code) {
    for (const auto& c : font["codes"])
        if (c["code"] == code) return c.value("width", -1);
    return -1;
}

TEST(FontCacheSectionCommand, FontsTravelAndComeBackAsGhostFontsWithTheirWidths) {
    const std::string job = QuillonTest::tempPath("fonts.qjob");
    ASSERT_EQ(run("fontcache write " + job + " NimbusSans-Regular:Hé NimbusMonoPS-Bold:Ж"), 0);

    const std::string out = QuillonTest::tempPath("fonts.json");
    ASSERT_EQ(run("fontcache read " + job + " --json", out), 0);
    const auto read = nlohmann::json::parse(textOf(out));
    EXPECT_EQ(read["damaged"], false);
    const nlohmann::json* sans = fontNamed(read["fonts"], "qbxGF_NimbusSans-Regular");
    ASSERT_NE(sans, nullptr);
    EXPECT_EQ((*sans)["writes_as"], "NimbusSans-Regular");
    EXPECT_EQ(widthIn(*sans, 'H'), diskWidth("NimbusSans-Regular", 'H'));
    EXPECT_EQ(widthIn(*sans, 0x8E), diskWidth("NimbusSans-Regular", 0x8E)) << "é, Mac OS Roman";
    EXPECT_EQ(widthIn(*sans, '7'), diskWidth("NimbusSans-Regular", '7')) << "digits travel too";
    EXPECT_NE(fontNamed(read["fonts"], "KELMG4_qbxGF_NimbusMonoPS-Bold"), nullptr)
        << "the page font of Ж is made again";

    const std::string dump = QuillonTest::tempPath("fonts.dump");
    ASSERT_EQ(run("fontcache dump " + job, dump), 0);
    const std::string text = textOf(dump);
    EXPECT_EQ(text.rfind("----------------------------------\nFontNumber     \t: 10000", 0), 0u);
    EXPECT_NE(text.find("FontName \t  \t: qbxGF_NimbusSans-Regular\n"), std::string::npos);
    EXPECT_NE(text.find("  48: *0048"), std::string::npos) << "H with its outline";

    const std::string listing = QuillonTest::tempPath("fonts-job.json");
    ASSERT_EQ(run("job dump " + job + " --json", listing), 0);
    const auto sections = nlohmann::json::parse(textOf(listing))["sections"];
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0]["kind"], "font cache");
    EXPECT_NE(fontNamed(sections[0]["content"]["fonts"], "qbxGF_NimbusSans-Regular"), nullptr);
}

TEST(FontCacheSectionCommand, DamageAndMistakes) {
    const std::string job = QuillonTest::tempPath("cut.qjob");
    ASSERT_EQ(run("fontcache write " + job + " NimbusSans-Regular:Hello"), 0);
    // Cut inside the section: the container's framing and the section's
    // records are both short.
    const std::string cut = QuillonTest::tempPath("cut-short.qjob");
    std::filesystem::copy_file(job, cut, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(cut, std::filesystem::file_size(job) / 2);

    struct Case {
        std::string arguments;
        int status;
    } cases[] = {
        {"fontcache read " + cut, 1},
        {"fontcache dump " + cut, 1},
        {"fontcache read /no/such/file.qjob", 1},
        {"fontcache read " + std::string(QUILLON_TEST_DATA_DIR) + "/jpeg-gray.jpg", 1},
        {"fontcache write " + job + " NoSuchFont:abc", 1},
        {"fontcache write /no/such/folder/x.qjob NimbusSans-Regular:a", 1},
        {"fontcache write " + job + " NimbusSans-Regular", 2},
        {"fontcache write " + job, 2},
        {"fontcache dump " + job + " --json", 2},
        {"fontcache", 2},
        {"fontcache frob " + job, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.arguments), c.status) << c.arguments;
}

}  // namespace
