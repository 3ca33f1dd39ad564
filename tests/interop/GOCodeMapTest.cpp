// Character codes of composite fonts through an embedded CMap: mixed code
// lengths, ranges and single codes, codes outside every codespace, and
// damaged CMaps that must not be trusted.

#include "platform/pdf/GOCodeMap.h"

#include <gtest/gtest.h>

namespace {

using GPdf::GOCodeMap;

const char* kCMap = R"(%!PS-Adobe-3.0 Resource-CMap
/CIDInit /ProcSet findresource begin 12 dict begin begincmap
/WMode 0 def
2 begincodespacerange <00> <7F> <8000> <FFFF> endcodespacerange
1 begincidrange <8100> <81FF> 1000 endcidrange
2 begincidchar <41> 7 <8000> 99 endcidchar
endcmap CMapName currentdict /CMap defineresource pop end end)";

std::string describe(const GOCodeMap& map, const std::string& bytes) {
    std::string out;
    for (const auto& code : map.Codes(bytes))
        out += std::to_string(code.byteCount) + ":" + std::to_string(code.cid) + " ";
    return out;
}

TEST(GOCodeMap, ReadsCodesOfMixedLengthsThroughRangesAndSingleCodes) {
    auto map = GOCodeMap::Parse(kCMap);
    ASSERT_TRUE(map);
    EXPECT_FALSE(map->IsVertical());
    struct Case {
        std::string bytes, expected;
    };
    const Case cases[] = {
        {"A", "1:7 "},                          // cidchar, one byte
        {"B", "1:0 "},                          // in codespace, unmapped
        {std::string("\x80\x00", 2), "2:99 "},  // cidchar, two bytes
        {"\x81\x05", "2:1005 "},                // cidrange
        {"A\x81\xFF"
         "A",
         "1:7 2:1255 1:7 "},  // mixed
        {"\x81", "1:0 "},     // outside every codespace: one byte, CID 0
    };
    for (const Case& c : cases) EXPECT_EQ(describe(*map, c.bytes), c.expected) << c.expected;
}

TEST(GOCodeMap, RefusesOrBoundsDamagedCMaps) {
    EXPECT_FALSE(GOCodeMap::Parse("1 begincidrange <00> <FF> 0 endcidrange"));  // no codespace
    EXPECT_TRUE(GOCodeMap::Parse("/WMode 1 def 1 begincodespacerange <00> <FF> endcodespacerange")
                    ->IsVertical());
    // A reversed range, mismatched lengths and a 5-byte code are ignored.
    auto map = GOCodeMap::Parse(
        "3 begincodespacerange <FF> <00> <00> <FFFF> <0000000000> <FFFFFFFFFF> endcodespacerange "
        "1 begincodespacerange <00> <FF> endcodespacerange");
    ASSERT_TRUE(map);
    EXPECT_EQ(describe(*map, "ab"), "1:0 1:0 ");
    // Identity maps two-byte codes to themselves.
    EXPECT_EQ(describe(*GOCodeMap::Identity(false), "\x01\x02\x03"), "2:258 ");
}

}  // namespace
