#include "astro/globals.h"

namespace astro {

std::int16_t month = 0;
std::int16_t dayofmonth = 1;
std::int16_t day = 0;
std::int16_t year = 0;
std::int16_t hours = 0;
std::int16_t minutes = 0;
std::int16_t seconds = 0;
std::int16_t morneve = 0;
std::int16_t TIMEZONE = 0;
std::int16_t WAR = 0;
std::int16_t SAVINGS = 0;

std::int16_t LATDEG = 0;
std::int16_t LATMIN = 0;
std::int16_t LATSEC = 0;
std::int16_t LONGDEG = 0;
std::int16_t LONGMIN = 0;
std::int16_t LONGSEC = 0;

double juldate = 0;

void reset_start_globals() {
    month = 0;
    dayofmonth = 1;
    day = 0;
    year = 0;
    hours = 0;
    minutes = 0;
    seconds = 0;
    morneve = 0;
    TIMEZONE = 0;
    WAR = 0;
    SAVINGS = 0;
    LATDEG = LATMIN = LATSEC = 0;
    LONGDEG = LONGMIN = LONGSEC = 0;
    juldate = 0;
}

}  // namespace astro
