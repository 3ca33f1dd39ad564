#include "interop/PdfDate.h"

#include <cstdio>
#include <cstdlib>

namespace QuillonCore {

std::string CreatePDFStringFromDateTime(const VelSys::DateTime& dateTime) {
    if (!dateTime.IsValid()) return {};
    const VelSys::DateTime::Date& date = dateTime.GetDate();
    const VelSys::DateTime::Time& time = dateTime.GetTime();
    // Valid fields have at most four digits each; the buffer holds any int.
    char text[96];
    std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d", date.GetYear(), date.GetMonth(),
                  date.GetDay(), time.GetHours(), time.GetMinutes(), time.GetSeconds());
    std::string result = text;
    const long minutes = dateTime.GetTimeZoneDifference() / 60;  // truncates toward zero
    if (minutes == 0) return result + "Z";
    const long size = std::labs(minutes);
    std::snprintf(text, sizeof text, "%c%02ld'%02ld'", minutes > 0 ? '+' : '-', size / 60,
                  size % 60);
    return result + text;
}

}  // namespace QuillonCore
