// `quillon text` end to end on the standard PostScript fonts: the SVG
// rendered to pixels (rsvg-convert) keeps its ink inside the box, and the
// JSON places text along a path and inside a shape.

#include <png.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

using nlohmann::json;

// Pasted between single quotes on the shell line, so it must hold no single quote; the shell
// passes the backslash sequences to the command unchanged.
const char* const kParagraph =
    "Quillon lays out text objects exactly as the engine says: line breaking at word "
    "boundaries and discre\\-tionary hyphens, justification that fills every line to the "
    "box width, and a last line left alone.\\nA second paragraph follows the hard return.";

// stdout and stderr are thrown away, so only the exit status is checked; -1 when the child did not
// exit normally.
int run(const std::string& arguments) {
    const int status = std::system(
        (std::string(QUILLON_CLI_PATH) + " text " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Returns the file's bytes unchanged; a file that cannot be opened gives an empty string.
std::string textOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Picture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> rgb;
    bool dark(unsigned x, unsigned y) const {
        // Pixels are packed three bytes each, row after row, because readPng asks for RGB with a
        // row stride of 0.
        const unsigned char* p = &rgb[3 * (std::size_t{y} * width + x)];
        // Dark means all three channels below 128, so pale antialiased edges are not counted as
        // ink.
        return p[0] < 128 && p[1] < 128 && p[2] < 128;
    }
};

bool readPng(const std::string& path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The format is set before PNG_IMAGE_SIZE so the buffer is sized for three bytes per pixel.
    image.format = PNG_FORMAT_RGB;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

// The SVG's viewBox (x, y, width, height).
std::vector<double> viewBox(const std::string& svg) {
    std::smatch m;
    const std::regex box("viewBox=\"([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+)\"");
    // No viewBox, or one whose numbers are not plain and separated by single spaces, gives an
    // empty vector, which the caller's size check rejects.
    if (!std::regex_search(svg, m, box)) return {};
    return {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
}

TEST(TextCommand, ARenderedJustifiedParagraphHasItsInkInsideTheBox) {
    const std::string svg = QuillonTest::tempPath("paragraph.svg");
    const std::string png = svg + ".png";
    // These must match the --box 180,160 passed on the command line below.
    const double boxWidth = 180, boxHeight = 160;
    ASSERT_EQ(run("--font NimbusSans-Regular --size 11 --box 180,160 --align justify '" +
                  std::string(kParagraph) + "' -o " + svg),
              0);
    // Renders at twice the SVG's size; the scale below is taken from the result, not from this
    // factor.
    ASSERT_EQ(std::system(("rsvg-convert --zoom 2 -o " + png + " " + svg).c_str()), 0);
    Picture picture;
    ASSERT_TRUE(readPng(png, picture));
    const std::vector<double> vb = viewBox(textOf(svg));
    ASSERT_EQ(vb.size(), 4u);
    // Pixels per viewBox unit, taken from the widths and used for both axes; a viewBox 200 wide
    // rendered 400 pixels wide gives 2.
    const double scale = picture.width / vb[2];
    // The box in pixels, one pixel of antialiasing allowed around it.
    const double left = (0 - vb[0]) * scale - 1, right = (boxWidth - vb[0]) * scale + 1;
    const double top = (0 - vb[1]) * scale - 1, bottom = (boxHeight - vb[1]) * scale + 1;
    std::size_t inside = 0, outside = 0;
    for (unsigned y = 0; y < picture.height; ++y)
        for (unsigned x = 0; x < picture.width; ++x) {
            if (!picture.dark(x, y)) continue;
            const bool in = x >= left && x <= right && y >= top && y <= bottom;
            ++(in ? inside : outside);
        }
    // Requires real ink, so a blank render cannot pass the outside check by having nothing to
    // count.
    EXPECT_GT(inside, 2000u) << "the paragraph drew no ink";
    EXPECT_EQ(outside, 0u) << "ink outside the box";
}

// Every call writes the same layout.json; a non-zero exit returns a null json, which fails the
// callers' is_object check instead of parsing a stale or missing file.
json layout(const std::string& arguments) {
    const std::string out = QuillonTest::tempPath("layout.json");
    if (run(arguments + " -o " + out) != 0) return {};
    return json::parse(textOf(out));
}

TEST(TextCommand, JsonFollowsThePathAndStaysInsideTheShape) {
    const json onPath =
        layout("--font NimbusSans-Regular --size 10 --path 'M20 100 L320 100' 'Along a line'");
    ASSERT_TRUE(onPath.is_object());
    // The items' h and v are in layout units, so point values are multiplied by this factor before
    // comparing.
    const double unit = onPath["unitsPerPoint"].get<double>();
    int characters = 0;
    double lastH = -1;
    for (const json& item : onPath["items"]) {
        if (item["kind"] != "character") continue;
        ++characters;
        EXPECT_NEAR(item["v"].get<double>(), 100 * unit, 1) << item;  // on the line
        // Each drawn character must lie strictly to the right of the previous one along the
        // left-to-right line.
        EXPECT_GT(item["h"].get<double>(), lastH) << item;
        lastH = item["h"].get<double>();
    }
    EXPECT_EQ(characters, 10);  // the two spaces draw nothing

    // A circle of radius 60 around (100, 100) as four quarter arcs.
    const json inShape = layout(
        "--font NimbusSans-Regular --size 9 --box 200,200 --shape 'M40 100 "
        "C40 66.86 66.86 40 100 40 C133.14 40 160 66.86 160 100 "
        "C160 133.14 133.14 160 100 160 C66.86 160 40 133.14 40 100 Z' '" +
        std::string(kParagraph) + "'");
    ASSERT_TRUE(inShape.is_object());
    characters = 0;
    for (const json& item : inShape["items"]) {
        if (item["kind"] != "character") continue;
        ++characters;
        // Converts back to points relative to the circle's centre at (100, 100).
        const double x = item["h"].get<double>() / unit - 100;
        const double y = item["v"].get<double>() / unit - 100;
        // 60.5 allows half a point beyond the radius of 60.
        EXPECT_LE(std::hypot(x, y), 60.5) << item;
    }
    // Requires real content, so an empty layout cannot satisfy the radius check.
    EXPECT_GT(characters, 50);
}

TEST(TextCommand, ParameterCodesInTheTextDrawRulesAndLeaders) {
    // A leader of periods from the end of "Contents" to the tab stop at 200 pt,
    // then a rule under "ruled" on the next line.
    const json drawn = layout(
        "--font NimbusSans-Regular --size 12 --box 300,100 --tabs 200 "
        "'Contents\\[36=1]\\[38=600]\\t\\[36=0]12\\n\\[31=1]\\[33=100]ruled\\[31=0] text'");
    ASSERT_TRUE(drawn.is_object());
    const double unit = drawn["unitsPerPoint"].get<double>();
    double contentsEnd = 0, ruledEnd = 0;
    int characters = 0;
    for (const json& item : drawn["items"]) {
        if (item["kind"] != "character") continue;
        ++characters;
        // The right edge of the glyph, used for both the leader start and the rule end.
        const double end = item["h"].get<double>() + item["advance"].get<double>();
        if (characters == 8) contentsEnd = end;  // the "s" of Contents
        if (characters == 15) ruledEnd = end;    // the "d" of ruled
    }
    // Contents (8), 12 (2), ruled (5) and text (4) make 19; the spaces, tab and line break add no
    // character items.
    ASSERT_EQ(characters, 19);
    ASSERT_FALSE(drawn["leaders"].empty());
    for (const json& leader : drawn["leaders"]) {
        EXPECT_EQ(leader["code"], '.');
        EXPECT_GE(leader["h"].get<double>(), contentsEnd);
        EXPECT_LE(leader["h"].get<double>(), 200 * unit);
        // 600 is the value the text's second code gives, so each leader sits on a multiple of it.
        EXPECT_EQ(std::fmod(leader["h"].get<double>(), 600), 0);  // multiples of the period
    }
    ASSERT_EQ(drawn["rules"].size(), 1u);
    double least = 1e9, most = -1e9;
    // Takes the first rule's elements 1, 3, 5, 7 and 9; the smallest must be near 0 and the
    // largest near the right edge of ruled's "d".
    for (std::size_t i = 1; i < 10; i += 2) {
        least = std::min(least, drawn["rules"][0][i].get<double>());
        most = std::max(most, drawn["rules"][0][i].get<double>());
    }
    EXPECT_NEAR(least, 0, 1);
    EXPECT_NEAR(most, ruledEnd, 1);
}

TEST(TextCommand, RefusesBadUsageAndReportsBadInput) {
    const std::string out = QuillonTest::tempPath("bad.svg");
    // Status 2 is expected for bad usage and 1 for input that cannot be processed.
    struct Case {
        std::string arguments;
        int status;
    } cases[] = {
        {"Hello -o " + out, 2},                                               // no font
        {"--font NimbusSans-Regular -o " + out, 2},                           // no text
        {"--font NimbusSans-Regular Hello", 2},                               // no output
        {"--font NimbusSans-Regular Hello -o x.png", 2},                      // output kind
        {"--font NimbusSans-Regular --align middle Hello -o " + out, 2},      // alignment
        {"--font NimbusSans-Regular --box 100 Hello -o " + out, 2},           // W,H
        {"--font NimbusSans-Regular --tabs 1,2,3,4,5 a -o " + out, 2},        // four stops
        {"--font NoSuchFont Hello -o " + out, 1},                             // unknown font
        {"--font NimbusSans-Regular --path 'M0 0 Q1 1 2 2' a -o " + out, 1},  // bad path data
        {"--font NimbusSans-Regular --path 'M0 0 L9 9' --shape 'M0 0 L9 9Z' a -o " + out, 1},
        {"--font NimbusSans-Regular Hello -o /no/such/folder/x.svg", 1},
        {"--font NimbusSans-Regular 'a\\[300=1]' -o " + out, 1},  // parameter index
        {"--font NimbusSans-Regular 'a\\[3=x]' -o " + out, 1},
    };
    // Each case's arguments are printed with its failure so the failing line can be found.
    for (const Case& c : cases) EXPECT_EQ(run(c.arguments), c.status) << c.arguments;
}

}  // namespace
