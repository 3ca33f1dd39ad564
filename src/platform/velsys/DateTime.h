#pragma once
// A calendar date and time of day with its difference from universal time,
// as the system library hands them out. Invalid unless every field is in its
// calendar range (years 1 to 9999, leap days included) and the difference is
// under a day.

namespace VelSys {

class DateTime {
  public:
    class Date {
      public:
        Date(int year, int month, int day) : mYear(year), mMonth(month), mDay(day) {}
        int GetYear() const { return mYear; }
        int GetMonth() const { return mMonth; }
        int GetDay() const { return mDay; }

      private:
        int mYear, mMonth, mDay;
    };
    class Time {
      public:
        Time(int hours, int minutes, int seconds)
            : mHours(hours), mMinutes(minutes), mSeconds(seconds) {}
        int GetHours() const { return mHours; }
        int GetMinutes() const { return mMinutes; }
        int GetSeconds() const { return mSeconds; }

      private:
        int mHours, mMinutes, mSeconds;
    };

    DateTime() = default;  // invalid
    // zoneSeconds: local time minus universal time (east of Greenwich > 0).
    DateTime(const Date& date, const Time& time, long zoneSeconds)
        : mDate(date), mTime(time), mZoneSeconds(zoneSeconds) {}

    bool IsValid() const;
    const Date& GetDate() const { return mDate; }
    const Time& GetTime() const { return mTime; }
    long GetTimeZoneDifference() const { return mZoneSeconds; }

  private:
    Date mDate{0, 0, 0};
    Time mTime{0, 0, 0};
    long mZoneSeconds = 0;
};

}  // namespace VelSys
