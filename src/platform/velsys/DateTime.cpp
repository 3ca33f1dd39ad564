#include "platform/velsys/DateTime.h"

namespace VelSys {

bool DateTime::IsValid() const {
    const int year = mDate.GetYear(), month = mDate.GetMonth(), day = mDate.GetDay();
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kDays[month - 1] + (month == 2 && leap)) return false;
    if (mTime.GetHours() < 0 || mTime.GetHours() > 23 || mTime.GetMinutes() < 0 ||
        mTime.GetMinutes() > 59 || mTime.GetSeconds() < 0 || mTime.GetSeconds() > 59)
        return false;
    return mZoneSeconds > -86400 && mZoneSeconds < 86400;
}

}  // namespace VelSys
