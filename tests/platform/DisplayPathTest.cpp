// File names shown in messages: any bytes in, unambiguous UTF-8 text out.

#include <gtest/gtest.h>

#include <string>

#include "platform/velsys/DisplayPath.h"

TEST(DisplayPath, KeepsUtf8AndEscapesEverythingElse) {
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"/tmp/plain name.tif", "/tmp/plain name.tif"},
        {"caf\xC3\xA9.jpg", "caf\xC3\xA9.jpg"},                            // UTF-8 é stays
        {"caf\xE9.jpg", "caf\\xE9.jpg"},                                   // Latin-1 é
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", "\xE2\x82\xAC\xF0\x9F\x98\x80"},  // 3 and 4 bytes
        {"cut\xE2\x82", "cut\\xE2\\x82"},                                  // a sequence cut short
        {"\xC0\xAF", "\\xC0\\xAF"},                                        // overlong '/'
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                               // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},                      // past U+10FFFF
        {"a\x1B[2Jb\x7F", "a\\x1B[2Jb\\x7F"},                              // C0 controls and DEL
        {"\xC2\x9B"
         "1m",
         "\\xC2\\x9B1m"},        // a C1 control (CSI)
        {"a\\xE9", "a\\\\xE9"},  // a backslash is doubled
        {std::string("nul\0x", 5), "nul\\x00x"},
    };
    for (const auto& c : cases) EXPECT_EQ(VelSys::DisplayPath(c.bytes), c.shown) << c.shown;
}
