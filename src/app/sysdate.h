// Today's date and time as a start instant, with the zone and daylight-saving state taken from
// the system (the TZ rules in force) rather than assumed.
#pragma once

#include <cstdint>
#include <ctime>

namespace app {

// What getsysdate puts into the start globals (WAR and morneve are always 0).
struct ClockStart {
    std::int16_t year;
    std::int16_t month;
    std::int16_t dayofmonth;
    std::int16_t hours;  // 24-hour clock
    std::int16_t minutes;
    std::int16_t seconds;
    std::int16_t TIMEZONE;  // hours west of Greenwich of the local standard time
    std::int16_t SAVINGS;   // 1 while daylight-saving time is in effect
    bool universal;         // the zone is not whole hours: date and time are Universal Time
};

// The start for one instant. Local date and time with the zone's standard offset in whole
// hours west and SAVINGS 1 during a one-hour daylight-saving period. Where that cannot give the
// instant exactly (an offset that is not a whole number of hours, or a seasonal shift other
// than one hour), the date and time of day are Universal Time with TIMEZONE 0 and SAVINGS 0.
ClockStart clock_start_at(std::time_t t);

}  // namespace app
