// The aspect screen behind "&Calculate Aspects": chart A is the start of the most recent table
// (before any table, the system clock's now); a form asks for chart B's date, time and zone,
// the places of both charts and the two orbs; the 15 x 15 grid of aspect codes follows.
#pragma once

#include <cstdint>
#include <string>

#include "app/state.h"
#include "astro/ephemtable.h"
#include "ui/field.h"

namespace app {

// The aspect form's response record, kept between uses like the start-date form's.
struct ASPECTINFO {
    // Chart B's clock, as on the start-date form.
    char month2[3];
    char day2[3];
    char year2[5];
    char hour2[3];
    char min2[3];
    char sec2[3];
    char morneve2[3];
    char zone2[3];
    char war2[2];
    char savings2[2];
    // The places: latitude degrees, minutes, "N" or "S"; longitude degrees, minutes, "E"/"W".
    char latdegA[3];
    char latminA[3];
    char latdirA[2];
    char longdegA[4];
    char longminA[3];
    char longdirA[2];
    char latdegB[3];
    char latminB[3];
    char latdirB[2];
    char longdegB[4];
    char longminB[3];
    char longdirB[2];
    // sunorb and plnorb in degrees ("," or "." for a fraction).
    char sunorb1[5];
    char plnorb1[5];
};
extern ASPECTINFO aspectUser;

constexpr int kAspectFields = 24;
extern ui::KOV_DATA templateAspects[kAspectFields + 1];

// Chart B's start from the answers (the hour typed on a 12-hour clock).
StartInstant chart_b_start(const ASPECTINFO& a);
// A place from its answers: "S" (or "s") makes the latitude negative, "E" (or "e") the
// longitude, every part of it, so that north and west are positive. Seconds are 0.
Place place_from_answers(const char* latdeg, const char* latmin, const char* latdir,
                         const char* longdeg, const char* longmin, const char* longdir);
// An orb answer in degrees; text that is no number gives 0.
double orb_from_answer(const char* text);

// Computes chart A and chart B, each with its own clock and place, and the aspect grid with
// the orbs given. The start globals, the place globals, day and juldate are put back
// afterwards, so a later table is not disturbed.
void compute_aspects(const StartInstant& a, const Place& placeA, const StartInstant& b,
                     const Place& placeB, double sunOrb, double planetOrb);

// "3/2/1949 8:06:00 PM zone 5" (with " war" and " DST" when set).
using astro::instant_text;

// The colour of a grid code: hard, soft and minor aspects, and the dimmed "---".
std::uint8_t aspect_attr(const char* code);

// Draws the grid window (handle 5) for the grid computed last; left open.
void show_aspect_grid(const StartInstant& a, const StartInstant& b);

}  // namespace app
