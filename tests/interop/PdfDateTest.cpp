#include <gtest/gtest.h>

#include "interop/PdfDate.h"

using VelSys::DateTime;

TEST(PdfDate, FormatsTheZoneInWholeMinutes) {
    const DateTime::Date date(2020, 3, 1);
    const DateTime::Time time(13, 5, 9);
    const struct {
        long zone;
        const char* expected;
    } cases[] = {
        {7200, "D:20200301130509+02'00'"},  {-12600, "D:20200301130509-03'30'"},
        {0, "D:20200301130509Z"},           {59, "D:20200301130509Z"},
        {-59, "D:20200301130509Z"},         {-61, "D:20200301130509-00'01'"},
        {86399, "D:20200301130509+23'59'"}, {-86399, "D:20200301130509-23'59'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuillonCore::CreatePDFStringFromDateTime(DateTime(date, time, c.zone)),
                  c.expected)
            << c.zone;
    }
    EXPECT_EQ(QuillonCore::CreatePDFStringFromDateTime(
                  DateTime(DateTime::Date(9999, 12, 31), DateTime::Time(23, 59, 59), 0)),
              "D:99991231235959Z");
}

TEST(PdfDate, InvalidDatesGiveNothing) {
    const DateTime::Time noon(12, 0, 0);
    for (const DateTime& invalid :
         {DateTime(), DateTime(DateTime::Date(2021, 2, 29), noon, 0),
          DateTime(DateTime::Date(2020, 13, 1), noon, 0),
          DateTime(DateTime::Date(10000, 1, 1), noon, 0),
          DateTime(DateTime::Date(2020, 1, 1), DateTime::Time(24, 0, 0), 0),
          DateTime(DateTime::Date(2020, 1, 1), DateTime::Time(-1, 0, 0), 0),
          DateTime(DateTime::Date(2020, 1, 1), noon, 86400)}) {
        EXPECT_EQ(QuillonCore::CreatePDFStringFromDateTime(invalid), "");
    }
    EXPECT_EQ(
        QuillonCore::CreatePDFStringFromDateTime(DateTime(DateTime::Date(2024, 2, 29), noon, 0)),
        "D:20240229120000Z");
}
