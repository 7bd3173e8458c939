// The series of the Sun, the Moon and the planets, one row per row of the published tables, in
// their order:
//     {Coefficient, Function, Argument, Times}
// as the tables give them ("—" for no function and no argument; minus signs in ASCII). Where a
// series is written as one formula (the radii of the Sun, Mercury, Venus, Mars and Pluto,
// the latitudes of Venus, Mars, Uranus and Neptune), its terms are the rows, left to right, the
// constant first. Longitude and latitude rows are in arcseconds (the sum is divided by 3600),
// radius rows in astronomical units (not divided). See astro/series.h for the row format.
#pragma once

#include <iterator>

#include "astro/series.h"

namespace astro::series {

// clang-format off

// The Sun's longitude series PL, 12 rows, arcseconds (sum / 3600).
inline constexpr Row kSunLongitude[] = {
    {+6910, "sin", "I"            , ""},
    {  +72, "sin", "2I"           , ""},
    {  -17, "sin", "I"            , "V"},
    {   -7, "cos", "I - K"        , ""},
    {   +6, "sin", "LM - LS"      , ""},
    {   +5, "sin", "4I - 8ME + 3K", ""},
    {   -5, "cos", "2I - 2LB"     , ""},
    {   -4, "sin", "I - LB"       , ""},
    {   -4, "cos", "4I - 8ME + 3K", ""},
    {   +3, "sin", "2I - 2LB"     , ""},
    {   -3, "sin", "K"            , ""},
    {   -3, "sin", "2I - 2K"      , ""},
};
// The array takes its bound from its initializers, so a dropped or doubled row would still compile
// without this check. It counts rows only: a wrong sign, coefficient or argument passes. When rows
// are added or removed, change the number here too. For scale, where sin(I) is 1 the first row
// alone gives 6910 / 3600 = 1.919 degrees.
static_assert(std::size(kSunLongitude) == 12);

// RP = 1.00014 - 0.01675*cos(I) - 0.00014*cos(2I), AU.
inline constexpr Row kSunRadius[] = {
    {+1.00014, "—", "—" , ""},
    {-0.01675, "cos", "I" , ""},
    {-0.00014, "cos", "2I", ""},
};
// The constant is an ordinary row, with an em dash in both the function and the argument field, so
// it counts as one of the 3. Signs sit in the coefficients, so the terms are added, never
// subtracted. At I = 0 the sum is 1.00014 - 0.01675 - 0.00014 = 0.98325, and at I = 180 degrees it
// is 1.01675.
static_assert(std::size(kSunRadius) == 3);

// The Moon's longitude series PL, 55 rows, arcseconds (sum / 3600).
inline constexpr Row kMoonLongitude[] = {
    {+22640, "sin", "GM"              , ""},
    { -4586, "sin", "GM - 2DM"        , ""},
    { +2370, "sin", "2DM"             , ""},
    {  +769, "sin", "2GM"             , ""},
    {  -668, "sin", "I"               , ""},
    {  -412, "sin", "2FM"             , ""},
    {  -212, "sin", "2GM - 2DM"       , ""},
    {  -206, "sin", "GM - 2DM + I"    , ""},
    {  +192, "sin", "GM + 2DM"        , ""},
    {  +165, "sin", "2DM - I"         , ""},
    {  +148, "sin", "GM - I"          , ""},
    {  -125, "sin", "DM"              , ""},
    {  -110, "sin", "GM + I"          , ""},
    {   -55, "sin", "2FM - 2DM"       , ""},
    {   -45, "sin", "GM + 2FM"        , ""},
    {   +40, "sin", "GM - 2FM"        , ""},
    {   -38, "sin", "GM - 4DM"        , ""},
    {   +36, "sin", "3GM"             , ""},
    {   -31, "sin", "2GM - 4DM"       , ""},
    {   +28, "sin", "GM - 2DM - I"    , ""},
    {   -24, "sin", "2DM + I"         , ""},
    {   +19, "sin", "GM - DM"         , ""},
    {   +18, "sin", "DM + I"          , ""},
    {   +15, "sin", "GM + 2DM - I"    , ""},
    {   +14, "sin", "4DM"             , ""},
    {   +14, "sin", "2GM + 2DM"       , ""},
    {   -13, "sin", "3GM - 2DM"       , ""},
    {   -11, "sin", "GM + 16LS - 18LA", ""},
    {   +10, "sin", "2GM - I"         , ""},
    {    +9, "sin", "GM - 2FM + 2DM"  , ""},
    {    +9, "cos", "GM + 16LS - 18LA", ""},
    {    -9, "sin", "2GM - 2DM + I"   , ""},
    {    +8, "sin", "2DM - 2I"        , ""},
    {    -8, "sin", "GM + DM"         , ""},
    {    -8, "sin", "2GM + I"         , ""},
    {    +7, "sin", "OM"              , ""},
    {    -7, "sin", "2I"              , ""},
    {    -7, "sin", "GM - 2DM + 2I"   , ""},
    {    -6, "sin", "GM - 2FM - 2DM"  , ""},
    {    -6, "sin", "2FM + 2DM"       , ""},
    {    -4, "sin", "GM - 4DM + I"    , ""},
    {    +4, "cos", "GM + 16LS - 18LA", "V"},
    {    -4, "sin", "2GM + 2FM"       , ""},
    {    +4, "sin", "GM + 16LS - 18LA", "V"},
    {    +3, "sin", "GM - 2DM - 2I"   , ""},
    {    +3, "sin", "GM - 2I"         , ""},
    {    +3, "sin", "GM - 3DM"        , ""},
    {    -3, "sin", "GM + 2DM + I"    , ""},
    {    -3, "sin", "2GM - 4DM + I"   , ""},
    {    +2, "sin", "GM + 4DM"        , ""},
    {    +2, "sin", "2GM - DM"        , ""},
    {    +2, "sin", "4DM - I"         , ""},
    {    +2, "sin", "4GM"             , ""},
    {    -2, "sin", "2GM - 2DM - I"   , ""},
    {    -2, "sin", "2FM - 2DM + I"   , ""},
};
// Multipliers can have two digits, as in "GM + 16LS - 18LA", so the whole number before a name has
// to be read. That argument fills four rows that are not duplicates: together they are (-11 + 4V)
// times its sine plus (9 + 4V) times its cosine. Merging them would lose the separate dependence
// on V.
static_assert(std::size(kMoonLongitude) == 55);

// The Moon's latitude series BETA2, 37 rows, arcseconds (sum / 3600).
inline constexpr Row kMoonLatitude[] = {
    {+18461, "sin", "FM"               , ""},
    { +1010, "sin", "GM + FM"          , ""},
    { +1000, "sin", "GM - FM"          , ""},
    {  -624, "sin", "FM - 2DM"         , ""},
    {  -199, "sin", "GM - FM - 2DM"    , ""},
    {  -167, "sin", "GM + FM - 2DM"    , ""},
    {  +117, "sin", "FM + 2DM"         , ""},
    {   +62, "sin", "2GM + FM"         , ""},
    {   +35, "sin", "GM - FM + 2DM"    , ""},
    {   +32, "sin", "2GM - FM"         , ""},
    {   -30, "sin", "FM - 2DM - I"     , ""},
    {   -16, "sin", "2GM + FM - 2DM"   , ""},
    {   +15, "sin", "GM + FM + 2DM"    , ""},
    {   +12, "sin", "FM - 2DM + I"     , ""},
    {    -9, "sin", "GM - FM - 2DM - I", ""},
    {    +8, "sin", "FM + 2DM - I"     , ""},
    {    -8, "sin", "FM + OM"          , ""},
    {    +7, "sin", "GM + FM - I"      , ""},
    {    -7, "sin", "GM + FM - 2DM - I", ""},
    {    -7, "sin", "GM + FM - 4DM"    , ""},
    {    +6, "sin", "GM - FM - I"      , ""},
    {    -6, "sin", "FM + I"           , ""},
    {    -6, "sin", "3FM"              , ""},
    {    +5, "sin", "FM - DM"          , ""},
    {    +5, "sin", "FM - I"           , ""},
    {    -5, "sin", "FM + DM"          , ""},
    {    -5, "sin", "GM + FM + I"      , ""},
    {    -5, "sin", "GM - FM + I"      , ""},
    {    +4, "sin", "3GM + FM"         , ""},
    {    -4, "sin", "FM - 4DM"         , ""},
    {    +3, "sin", "GM - 3FM"         , ""},
    {    -3, "sin", "GM - FM - 4DM"    , ""},
    {    +2, "sin", "3GM - FM"         , ""},
    {    +2, "sin", "2GM - FM - 2DM"   , ""},
    {    +2, "sin", "GM - FM + 2DM - I", ""},
    {    -2, "sin", "2GM - FM - 4DM"   , ""},
    {    -2, "sin", "3FM - 2DM"        , ""},
};
// All rows are sines without a V factor or a constant, so the sum is 0 when all arguments are 0
// and changes sign when they all do. With FM = 90 degrees and GM = 0, the first three rows give
// 18461 + 1010 - 1000 = 18471, because GM - FM is then -90 degrees.
static_assert(std::size(kMoonLatitude) == 37);

// Mercury's longitude series, 15 rows, arcseconds (sum / 3600).
inline constexpr Row kMercuryLongitude[] = {
    {+84378, "sin", "MB"       , ""},
    {+10733, "sin", "2MB"      , ""},
    { +1892, "sin", "3MB"      , ""},
    {  -646, "sin", "2MC"      , ""},
    {  +381, "sin", "4MB"      , ""},
    {  -306, "sin", "MB - 2MC" , ""},
    {  -274, "sin", "MB + 2MC" , ""},
    {   -92, "sin", "2MB + 2MC", ""},
    {   +83, "sin", "5MB"      , ""},
    {   -28, "sin", "3MB + 2MC", ""},
    {   +25, "sin", "2MB - 2MC", ""},
    {   +19, "sin", "6MB"      , ""},
    {    -9, "sin", "4MB + 2MC", ""},
    {    +8, "sin", "MB"       , "V"},
    {    +7, "cos", "2MB - 5LB", ""},
};
// The last row needs LB, while the others use only MB and MC, so a caller has to supply all three.
// The multiples of MB can work against each other: at MB = 90 degrees the first three rows give
// 84378 + 0 - 1892 = 82486, or 22.913 degrees, because sin(3MB) is then -1.
static_assert(std::size(kMercuryLongitude) == 15);

// Mercury's latitude series BETA3, 11 rows, arcseconds (sum / 3600).
inline constexpr Row kMercuryLatitude[] = {
    {+24134, "sin", "MC"      , ""},
    { +5180, "sin", "MB - MC" , ""},
    { +4910, "sin", "MB + MC" , ""},
    { +1124, "sin", "2MB + MC", ""},
    {  +271, "sin", "3MB + MC", ""},
    {  +132, "sin", "2MB - MC", ""},
    {   +67, "sin", "4MB + MC", ""},
    {   +18, "sin", "3MB - MC", ""},
    {   +17, "sin", "5MB + MC", ""},
    {   -10, "sin", "3MC"     , ""},
    {    -9, "sin", "MB - 3MC", ""},
};
// The order within a difference matters, since swapping MB - MC flips the sign of its sine. With
// MB = 0 and MC = 90 degrees, the second and third rows give -5180 + 4910 = -270 instead of adding
// up. The whole table then sums to 25194, which is 6.998 degrees.
static_assert(std::size(kMercuryLatitude) == 11);

// R3 = 0.39528 - 0.07834*cos(MB) - 0.00795*cos(2MB) - 0.00121*cos(3MB)
//                - 0.00022*cos(4MB), AU.
inline constexpr Row kMercuryRadius[] = {
    {+0.39528, "—", "—"  , ""},
    {-0.07834, "cos", "MB" , ""},
    {-0.00795, "cos", "2MB", ""},
    {-0.00121, "cos", "3MB", ""},
    {-0.00022, "cos", "4MB", ""},
};
// The coefficient field has to hold fractions here and whole numbers as large as +101577 in other
// tables; braces would reject 0.39528 for an integer field. At MB = 0 all cosines are 1 and the
// sum is 0.30756 AU. At 180 degrees the odd multiples change sign and it is 0.46666 AU.
static_assert(std::size(kMercuryRadius) == 5);

// Venus' longitude series, 6 rows, arcseconds (sum / 3600).
inline constexpr Row kVenusLongitude[] = {
    {+2814, "sin", "LB"      , ""},
    { -181, "sin", "2LC"     , ""},
    {  -20, "sin", "LB"      , "V"},
    {  +12, "sin", "2LB"     , ""},
    {  -10, "cos", "2I - 2LB", ""},
    {   +7, "cos", "3I - 3LB", ""},
};
// Two rows share sin(LB) but differ in the last field, so the effective coefficient is 2814 - 20V,
// for example 2794 at V = 1. They have to stay separate because a row has one fixed coefficient.
// The two cosine rows keep the sum from vanishing when all arguments are 0: they leave -10 + 7 =
// -3.
static_assert(std::size(kVenusLongitude) == 6);

// BETA4 = (12215*sin(LC) + 83*sin(LB + LC) + 83*sin(LB - LC)) / 3600.
inline constexpr Row kVenusLatitude[] = {
    {+12215, "sin", "LC"     , ""},
    {   +83, "sin", "LB + LC", ""},
    {   +83, "sin", "LB - LC", ""},
};
// The two rows of 83 are equal to 166 * sin(LB) * cos(LC), so they cancel at LB = 0 and leave only
// the main term. At LC = 90 degrees that term is 12215 / 3600 = 3.393 degrees. The cancellation
// depends on both coefficients having the same value and sign.
static_assert(std::size(kVenusLatitude) == 3);

// R4 = 0.72335 - 0.00493*cos(LB), AU.
inline constexpr Row kVenusRadius[] = {
    {+0.72335, "—", "—" , ""},
    {-0.00493, "cos", "LB", ""},
};
// Without the constant row the series would give only the variation, between -0.00493 and
// +0.00493, and not a distance. With it the radius runs from 0.71842 AU at LB = 0 to 0.72828 AU at
// LB = 180 degrees. No division by 3600 applies to these values.
static_assert(std::size(kVenusRadius) == 2);

// Mars' longitude series, 23 rows, arcseconds (sum / 3600).
inline constexpr Row kMarsLongitude[] = {
    {+38451, "sin", "ME"      , ""},
    { +2238, "sin", "2ME"     , ""},
    {  +181, "sin", "3ME"     , ""},
    {   -52, "sin", "2MF"     , ""},
    {   +37, "sin", "ME"      , "V"},
    {   -22, "cos", "ME - 2K" , ""},
    {   -19, "sin", "ME - K"  , ""},
    {   +17, "cos", "ME - K"  , ""},
    {   +17, "sin", "4ME"     , ""},
    {   -16, "cos", "2ME - 2K", ""},
    {   +13, "cos", "I - 2ME" , ""},
    {   -10, "sin", "ME - 2MF", ""},
    {   -10, "sin", "ME + 2MF", ""},
    {    +7, "cos", "I - ME"  , ""},
    {    -7, "cos", "2I - 3ME", ""},
    {    -5, "sin", "LB - 3ME", ""},
    {    -5, "sin", "I - ME"  , ""},
    {    -5, "sin", "I - 2ME" , ""},
    {    -4, "cos", "2I - 4ME", ""},
    {    +4, "sin", "2ME"     , "V"},
    {    +4, "cos", "K"       , ""},
    {    +3, "cos", "LB - 3ME", ""},
    {    +3, "sin", "2ME - 2K", ""},
};
// A sine and a cosine row with the same argument form a pair and are both needed. For ME - K, the
// coefficients -19 and +17 combine into one wave with an amplitude of about 25.5 arcseconds and a
// shifted phase. Dropping either row would change both size and phase.
static_assert(std::size(kMarsLongitude) == 23);

// BETA5 = (6603*sin(MF) + 622*sin(ME - MF) + 615*sin(ME + MF) + 64*sin(2ME + MF))
//           / 3600.
inline constexpr Row kMarsLatitude[] = {
    {+6603, "sin", "MF"      , ""},
    { +622, "sin", "ME - MF" , ""},
    { +615, "sin", "ME + MF" , ""},
    {  +64, "sin", "2ME + MF", ""},
};
// With ME = 0 and MF = 90 degrees, the rows give 6603 - 622 + 615 + 64 = 6660, which is exactly
// 1.85 degrees. Writing the second argument as MF - ME would turn -622 into +622 and give 7904, or
// 2.196 degrees, and the row count would still match.
static_assert(std::size(kMarsLatitude) == 4);

// R5 = 1.53031 - 0.1417*cos(ME) - 0.0066*cos(2ME) - 0.00047*cos(3ME), AU.
inline constexpr Row kMarsRadius[] = {
    {+1.53031, "—", "—"  , ""},
    { -0.1417, "cos", "ME" , ""},
    { -0.0066, "cos", "2ME", ""},
    {-0.00047, "cos", "3ME", ""},
};
// Coefficients with fewer decimals, such as -0.1417, stand for the plain number and are not scaled
// differently. At ME = 0 the sum is 1.53031 - 0.1417 - 0.0066 - 0.00047 = 1.38154 AU, and at ME =
// 180 degrees it is 1.66588 AU.
static_assert(std::size(kMarsRadius) == 4);

// Jupiter's longitude series, 54 rows, arcseconds (sum / 3600).
inline constexpr Row kJupiterLongitude[] = {
    {+19934, "sin", "K"           , ""},
    { +2511, "—"  , "—"           , ""},
    { +1093, "cos", "2K - 5J"     , ""},
    {  +601, "sin", "2K"          , ""},
    {  -479, "sin", "2K - 5J"     , ""},
    {  -185, "sin", "2K - 2J"     , ""},
    {  +137, "sin", "3K - 5J"     , ""},
    {  -131, "sin", "K - 2J"      , ""},
    {   +79, "cos", "K - J"       , ""},
    {   -76, "cos", "2K - 2J"     , ""},
    {   +66, "cos", "2K - 3J"     , ""},
    {   +63, "cos", "3K - 5J"     , ""},
    {   +53, "cos", "K - 5J"      , ""},
    {   +49, "sin", "2K - 3J"     , ""},
    {   -37, "cos", "K"           , ""},
    {   +25, "sin", "2JA"         , ""},
    {   +25, "sin", "3K"          , ""},
    {   -23, "sin", "K - 5J"      , ""},
    {   +17, "cos", "2K - 4J"     , ""},
    {   +17, "cos", "3K - 3J"     , ""},
    {   -14, "sin", "K - J"       , ""},
    {   -13, "sin", "3K + 4J"     , ""},
    {    -9, "cos", "2JA"         , ""},
    {    +9, "cos", "J"           , ""},
    {    -9, "sin", "J"           , ""},
    {    -9, "sin", "3K - 2J"     , ""},
    {    +9, "sin", "4K - 5J"     , ""},
    {    +9, "sin", "2K - 6J + 3L", ""},
    {    -8, "cos", "4K - 10J"    , ""},
    {    +7, "cos", "3K + 4J"     , ""},
    {    -7, "cos", "K - 3J"      , ""},
    {    -7, "sin", "4K - 10J"    , ""},
    {    -7, "sin", "K - 3J"      , ""},
    {    +6, "cos", "4K - 5J"     , ""},
    {    -6, "sin", "3K - 3J"     , ""},
    {    +5, "cos", "2J"          , ""},
    {    -4, "sin", "4K - 4J"     , ""},
    {    -4, "cos", "3J"          , ""},
    {    +4, "cos", "2K - J"      , ""},
    {    -4, "cos", "3K - 2J"     , ""},
    { +5023, "—"  , "—"           , "V"},
    {   -74, "cos", "K"           , "V"},
    {   +68, "sin", "K"           , "V"},
    {   -43, "sin", "2K - 5J"     , "V"},
    {   -19, "cos", "2K - 5J"     , "V"},
    {    +3, "sin", "2K"          , "V"},
    {    -2, "sin", "3K - 5J"     , "V"},
    {    -2, "sin", "K - 5J"      , "V"},
    {    -4, "cos", "2K"          , "V"},
    {    +3, "cos", "5J"          , ""},
    {    +3, "cos", "5K - 10J"    , ""},
    {    +3, "sin", "2J"          , ""},
    {    -2, "sin", "2JA - K"     , ""},
    {    +2, "sin", "2JA + K"     , ""},
};
// Constants are marked by the em dash and not by position: +2511 is the second row, and +5023
// stands far down with a V factor. Together they give (2511 + 5023V) / 3600, or 2.093 degrees at V
// = 1. Five rows without V follow the block of V rows, so the last field has to be read row by
// row. The name JA also begins with J, so names must be matched whole.
static_assert(std::size(kJupiterLongitude) == 54);

// Jupiter's latitude series BETA6, 12 rows, arcseconds (sum / 3600).
inline constexpr Row kJupiterLatitude[] = {
    {-4692, "cos", "K"      , ""},
    { +259, "sin", "K"      , ""},
    { +227, "—"  , "—"      , ""},
    { -227, "cos", "2K"     , ""},
    {  +30, "sin", "K"      , "V"},
    {  +21, "cos", "K"      , "V"},
    {  +16, "sin", "3K - 5J", ""},
    {  -13, "sin", "K - 5J" , ""},
    {  -12, "cos", "3K"     , ""},
    {  +12, "sin", "2K"     , ""},
    {   +7, "cos", "3K - 5J", ""},
    {   -5, "cos", "K - 5J" , ""},
};
// The constant +227 and the row -227 * cos(2K) belong together: their sum is 454 * sin(K) squared,
// which is 0 at K = 0 and 454 at K = 90 degrees. Changing one without the other would leave an
// offset in the latitude.
static_assert(std::size(kJupiterLatitude) == 12);

// Jupiter's radius R6, 18 rows (the first is the constant), AU.
inline constexpr Row kJupiterRadius[] = {
    {+5.20883, "—"  , "—"      , ""},
    {-0.25122, "cos", "K"      , ""},
    {-0.00604, "cos", "2K"     , ""},
    { +0.0026, "cos", "2K - 2J", ""},
    { -0.0017, "cos", "3K - 5J", ""},
    {-0.00106, "sin", "2K - 2J", ""},
    {-0.00091, "sin", "K"      , "V"},
    {-0.00084, "cos", "K"      , "V"},
    {+0.00069, "sin", "2K - 3J", ""},
    {-0.00067, "sin", "K - 5J" , ""},
    {+0.00066, "sin", "3K - 5J", ""},
    {+0.00063, "sin", "K - J"  , ""},
    {-0.00051, "cos", "2K - 3J", ""},
    {-0.00046, "sin", "K"      , ""},
    {-0.00029, "cos", "K - 5J" , ""},
    {+0.00027, "cos", "K - 2J" , ""},
    {-0.00022, "cos", "3K"     , ""},
    {-0.00021, "sin", "2K - 5J", ""},
};
// The first three rows set the main range: 4.95157 AU at K = 0 and 5.45401 AU at K = 180 degrees.
// The V rows sit among the plain ones, so the last field matters in the middle of the table too.
// Treating them as plain would fix their share at its V = 1 value.
static_assert(std::size(kJupiterRadius) == 18);

// Saturn's longitude series, 78 rows, arcseconds (sum / 3600).
inline constexpr Row kSaturnLongitude[] = {
    {+23045, "sin", "J"           , ""},
    { -2689, "cos", "2K - 5J"     , ""},
    { +2507, "—"  , "—"           , ""},
    { +1177, "sin", "2K - 5J"     , ""},
    {  -826, "cos", "2K - 4J"     , ""},
    {  +802, "sin", "2J"          , ""},
    {  +425, "sin", "K - 2J"      , ""},
    {  -153, "cos", "2K - 6J"     , ""},
    {  -114, "cos", "J"           , ""},
    {   -70, "cos", "2SA"         , ""},
    {   +67, "sin", "2SA"         , ""},
    {   +66, "sin", "2K - 6J"     , ""},
    {   +41, "sin", "K - 3J"      , ""},
    {   +39, "sin", "3J"          , ""},
    {   +31, "sin", "K - J"       , ""},
    {   +31, "sin", "2K - 2J"     , ""},
    {   -29, "cos", "2K - 3J"     , ""},
    {   -28, "sin", "2K - 6J + 3L", ""},
    {   +28, "cos", "K - 3J"      , ""},
    {   -22, "sin", "J - 3L"      , ""},
    {   +20, "sin", "2K - 3J"     , ""},
    {   +20, "cos", "4K - 10J"    , ""},
    {   +19, "cos", "2J - 3L"     , ""},
    {   +19, "sin", "4K - 10J"    , ""},
    {   -16, "cos", "J - 3L"      , ""},
    {   -12, "sin", "2K - 4J"     , ""},
    {   +12, "cos", "K"           , ""},
    {   -12, "sin", "2J - 2L"     , ""},
    {   -11, "cos", "2K - 7J"     , ""},
    {   +10, "sin", "2J - 3L"     , ""},
    {   +10, "cos", "2K - 2J"     , ""},
    {    +9, "sin", "4K - 9J"     , ""},
    {    -8, "sin", "J - 2L"      , ""},
    {    -8, "cos", "2SA + J"     , ""},
    {    +8, "cos", "2SA - J"     , ""},
    {    +8, "cos", "J - L"       , ""},
    {    -8, "sin", "2SA - J"     , ""},
    {    +7, "sin", "2SA + J"     , ""},
    {    -7, "cos", "K - 2J"      , ""},
    {    -7, "cos", "2J"          , ""},
    {    -5, "sin", "3K - 7J"     , ""},
    {    -5, "cos", "3K - 3J"     , ""},
    {    -5, "cos", "2J - 2L"     , ""},
    {    +5, "sin", "3K + 4J"     , ""},
    {    +5, "sin", "2K - 7J"     , ""},
    {    +4, "sin", "3K - 3J"     , ""},
    {    +4, "sin", "3K - 5J"     , ""},
    {    +3, "cos", "2K - 6J + 3L", ""},
    {    +3, "cos", "3K - 7J"     , ""},
    {    +3, "cos", "4K - 9J"     , ""},
    {    +3, "sin", "3K - 6J"     , ""},
    {    +3, "sin", "2K - J"      , ""},
    {    +3, "sin", "K - 4J"      , ""},
    { +5014, "—"  , "—"           , "V"},
    {  -229, "cos", "J"           , "V"},
    {  -142, "sin", "J"           , "V"},
    {  +101, "sin", "2K - 5J"     , "V"},
    {   +60, "cos", "2K - 5J"     , "V"},
    {   +22, "sin", "2K - 4J"     , "V"},
    {   -17, "cos", "2J"          , "V"},
    {   -11, "sin", "2J"          , "V"},
    {    -6, "sin", "2K - 6J"     , "V"},
    {    +4, "cos", "K - 2J"      , "V"},
    {    +3, "cos", "2K - 4J"     , "V"},
    {    +6, "cos", "4K - 10J"    , "V"},
    {    -6, "sin", "4K - 10J"    , "V"},
    {    +2, "sin", "K - 2J"      , "V"},
    {    -3, "sin", "2SA"         , "V"},
    {    -3, "cos", "2SA"         , "V"},
    {    +3, "cos", "2K - 6J"     , "V"},
    {    +2, "sin", "4J"          , ""},
    {    -2, "cos", "3K + 4J"     , ""},
    {    -2, "cos", "2K - J"      , ""},
    {    -2, "sin", "2K - 7J + 3L", ""},
    {    +2, "cos", "K - 4J"      , ""},
    {    +2, "cos", "4K - 11J"    , ""},
    {    -2, "sin", "J - L"       , ""},
    {    +2, "cos", "3J - 3L"     , ""},
};
// This is the longest table, and many arguments come back with a V factor. For 2K - 5J the cosine
// coefficient is -2689 + 60V and the sine coefficient is 1177 + 101V, so at V = 1 they are -2629
// and 1278. The two constants likewise give 2507 + 5014V, or 2.089 degrees at V = 1.
static_assert(std::size(kSaturnLongitude) == 78);

// Saturn's latitude series BETA7, 28 rows, arcseconds (sum / 3600).
inline constexpr Row kSaturnLatitude[] = {
    {+8297, "sin", "J"      , ""},
    {-3346, "cos", "J"      , ""},
    { +462, "sin", "2J"     , ""},
    { -189, "cos", "2J"     , ""},
    { +185, "—"  , "—"      , ""},
    {  +79, "cos", "J"      , "V"},
    {  -71, "cos", "2K - 4J", ""},
    {  +46, "sin", "2K - 6J", ""},
    {  -45, "cos", "2K - 6J", ""},
    {  +29, "sin", "3J"     , ""},
    {  -20, "cos", "2K - 3J", ""},
    {  +18, "sin", "J"      , "V"},
    {  -14, "cos", "2K - 5J", ""},
    {  -11, "cos", "3J"     , ""},
    {  -10, "—"  , "—"      , "V"},
    {   +9, "sin", "K - 3J" , ""},
    {   +8, "sin", "K - J"  , ""},
    {   -6, "sin", "2K - 3J", ""},
    {   +5, "sin", "2K - 7J", ""},
    {   -5, "cos", "2K - 7J", ""},
    {   +4, "sin", "2K - 5J", ""},
    {   -4, "sin", "2J"     , "V"},
    {   -3, "cos", "K - J"  , ""},
    {   +3, "cos", "K - 3J" , ""},
    {   +3, "sin", "2K - 4J", "V"},
    {   +3, "sin", "K - 2J" , ""},
    {   +2, "sin", "4J"     , ""},
    {   -2, "cos", "2K - 2J", ""},
};
// There are two constant rows, +185 and -10 with a V factor, giving 185 - 10V, for example 175 at
// V = 1. The cosines do not vanish with their arguments: at J = 0 and V = 0 the constant and the
// rows in J alone leave 185 - 3346 - 189 - 11 = -3361, or -0.934 degrees.
static_assert(std::size(kSaturnLatitude) == 28);

// Saturn's radius R7, 25 rows (the first is the constant), AU.
inline constexpr Row kSaturnRadius[] = {
    {+9.55774, "—"  , "—"      , ""},
    {-0.53252, "cos", "J"      , ""},
    {-0.01878, "sin", "2K - 4J", ""},
    {-0.01482, "cos", "2J"     , ""},
    {+0.00817, "sin", "K - J"  , ""},
    {-0.00539, "cos", "K - 2J" , ""},
    {-0.00524, "sin", "J"      , "V"},
    {+0.00349, "sin", "2K - 5J", ""},
    {+0.00347, "sin", "2K - 6J", ""},
    {+0.00328, "cos", "J"      , "V"},
    {-0.00225, "sin", "J"      , ""},
    {+0.00149, "cos", "2K - 6J", ""},
    {-0.00126, "cos", "2K - 2J", ""},
    {+0.00104, "cos", "K - J"  , ""},
    {+0.00101, "cos", "2K - 5J", ""},
    {+0.00098, "cos", "K - 3J" , ""},
    {-0.00073, "cos", "2K - 3J", ""},
    {-0.00062, "cos", "3J"     , ""},
    {+0.00042, "sin", "2J - 3L", ""},
    {+0.00041, "sin", "2K - 2J", ""},
    { -0.0004, "sin", "K - 3J" , ""},
    { +0.0004, "cos", "2K - 4J", ""},
    {-0.00028, "—"  , "—"      , "V"},
    {-0.00023, "sin", "K"      , ""},
    { +0.0002, "sin", "2K - 7J", ""},
};
// A second constant, -0.00028 with a V factor, stands third from the end, so the first row is not
// the whole constant part. At V = 2 that part is 9.55774 - 0.00056 = 9.55718 AU. Reading only the
// first row as a constant would miss this slow shift.
static_assert(std::size(kSaturnRadius) == 25);

// Uranus' longitude series, 38 rows, arcseconds (sum / 3600).
inline constexpr Row kUranusLongitude[] = {
    {+19397, "sin", "L"           , ""},
    {  +570, "sin", "2L"          , ""},
    {  +143, "sin", "J - 2L"      , ""},
    {  +102, "sin", "J - 3L"      , ""},
    {   +76, "cos", "J - 3L"      , ""},
    {   -49, "sin", "K - L"       , ""},
    {   +29, "sin", "2K - 6J + 3L", ""},
    {   +29, "cos", "2L - 2NB"    , ""},
    {   -28, "cos", "L - NB"      , ""},
    {   +23, "sin", "3L"          , ""},
    {   -21, "cos", "K - L"       , ""},
    {   +20, "sin", "L - NB"      , ""},
    {   +20, "cos", "J - 2L"      , ""},
    {   -19, "cos", "J - L"       , ""},
    {   +17, "sin", "2L - 3NB"    , ""},
    {   +14, "sin", "3L - 3NB"    , ""},
    {   +13, "sin", "J - L"       , ""},
    {   -12, "cos", "L"           , ""},
    {   +10, "sin", "2L - 2NB"    , ""},
    {    -9, "sin", "2UC"         , ""},
    {    +9, "cos", "2L - 3NB"    , ""},
    {    +6, "sin", "2K - 6J + 2L", ""},
    {    +6, "cos", "2K - 6J + 2L", ""},
    {    +5, "sin", "J - 4L"      , ""},
    {    -4, "sin", "3L - 4NB"    , ""},
    {    +4, "cos", "3L - 3NB"    , ""},
    {  -536, "cos", "L"           , "V"},
    {  +110, "sin", "L"           , "V"},
    {   +64, "—"  , "—"           , "V"},
    {   -30, "cos", "2L"          , "V"},
    {   -24, "cos", "L"           , "V"},
    {   -18, "sin", "L"           , "V"},
    {    +8, "cos", "J - 2L"      , "V"},
    {    +7, "cos", "J - 3L"      , "V"},
    {    -7, "sin", "J - 3L"      , "V"},
    {    +7, "sin", "2L"          , "V"},
    {    -3, "cos", "NB"          , ""},
    {    -2, "sin", "NB"          , ""},
};
// The only constant row carries V, so it adds nothing at V = 0 and 64 / 3600 = 0.018 degrees at V
// = 1. The argument 2K - 6J + 3L also occurs in the longitude tables of Jupiter and Saturn, with
// coefficients +9 and -28 against +29 here, so K, J and L have to be supplied to all three.
static_assert(std::size(kUranusLongitude) == 38);

// BETA8 = (2775*sin(UC) + 131*sin(L - UC) + 130*sin(L + UC)) / 3600.
inline constexpr Row kUranusLatitude[] = {
    {+2775, "sin", "UC"    , ""},
    { +131, "sin", "L - UC", ""},
    { +130, "sin", "L + UC", ""},
};
// The second and third coefficients differ by 1, so they nearly cancel at L = 0 but not quite.
// With UC = 90 degrees the sum is then 2775 - 131 + 130 = 2774, or 0.771 degrees. At UC = 0 and L
// = 90 degrees they add up to 261 instead.
static_assert(std::size(kUranusLatitude) == 3);

// Uranus' radius R8, 13 rows (the first is the constant), AU.
inline constexpr Row kUranusRadius[] = {
    {+19.21216, "—"  , "—"       , ""},
    { -0.90154, "cos", "L"       , ""},
    { -0.02488, "sin", "L"       , "V"},
    { -0.02121, "cos", "2L"      , ""},
    { -0.00585, "cos", "J - 2L"  , ""},
    { -0.00508, "cos", "L"       , "V"},
    { -0.00451, "cos", "K - L"   , ""},
    { +0.00336, "sin", "J - L"   , ""},
    { +0.00198, "sin", "K - L"   , ""},
    { +0.00118, "cos", "J - 3L"  , ""},
    { +0.00107, "sin", "J - 2L"  , ""},
    { -0.00103, "sin", "2L"      , "V"},
    { -0.00081, "cos", "3L - 3NB", ""},
};
// The constant and the two plain cosines in L and 2L give 18.28941 AU at L = 0 and 20.09249 AU at
// L = 180 degrees. The sin(L) row with V is larger than the plain cos(2L) row once V exceeds about
// 0.85 in size, so the V rows are not mere small corrections.
static_assert(std::size(kUranusRadius) == 13);

// Neptune's longitude series, 13 rows, arcseconds (sum / 3600).
inline constexpr Row kNeptuneLongitude[] = {
    {+3523, "sin", "NB"      , ""},
    {  -50, "sin", "2NC"     , ""},
    {  -43, "cos", "NB"      , "V"},
    {   +4, "sin", "NB"      , "V"},
    {  +29, "sin", "K - NB"  , ""},
    {  +19, "sin", "2NB"     , ""},
    {  -18, "cos", "K - NB"  , ""},
    {  +13, "cos", "J - NB"  , ""},
    {  +13, "sin", "J - NB"  , ""},
    {   -9, "sin", "2L - 3NB", ""},
    {   +9, "cos", "2L - 2NB", ""},
    {   -5, "cos", "2L - 3NB", ""},
    {   +4, "cos", "L - 2NB" , ""},
};
// Rows are not sorted by size: +4 with a V factor comes before +29 and +19. Summing therefore
// cannot stop at the first small coefficient. Reordering would not change the mathematical sum,
// only possibly its last rounded digits, but it would break the row-by-row match with the
// published table.
static_assert(std::size(kNeptuneLongitude) == 13);

// BETA9 = (6404*sin(NC) + 55*sin(NB + NC) + 55*sin(NB - NC) - 33*V*sin(NC)) / 3600.
inline constexpr Row kNeptuneLatitude[] = {
    {+6404, "sin", "NC"     , ""},
    {  +55, "sin", "NB + NC", ""},
    {  +55, "sin", "NB - NC", ""},
    {  -33, "sin", "NC"     , "V"},
};
// The last row shows what the fourth field does: its coefficient is multiplied by V as well as by
// the sine. The sin(NC) part is thus 6404 - 33V, giving 6371 / 3600 = 1.770 degrees at V = 1 and
// NC = 90 degrees. At NB = 0 the two rows of 55 cancel.
static_assert(std::size(kNeptuneLatitude) == 4);

// Neptune's radius R9, 8 rows (the first is the constant), AU.
inline constexpr Row kNeptuneRadius[] = {
    {+30.07175, "—"  , "—"            , ""},
    { -0.25701, "cos", "NB"           , ""},
    { -0.00787, "cos", "2UA - L - 2NA", ""},
    { +0.00409, "cos", "K - NB"       , ""},
    { -0.00314, "sin", "NB"           , "V"},
    {  +0.0025, "sin", "K - NB"       , ""},
    { -0.00194, "sin", "J - NB"       , ""},
    { +0.00185, "cos", "J - NB"       , ""},
};
// UA and NA are used in no other table here, so a caller has to supply them for this one row. Each
// sign applies only to the name after it, and a name without a number counts once: with UA = 10, L
// = 5 and NA = 3, the argument is 20 - 5 - 6 = 9, not 20 - (5 - 6) = 21.
static_assert(std::size(kNeptuneRadius) == 8);

// Pluto's longitude series, 12 rows, arcseconds (sum / 3600).
inline constexpr Row kPlutoLongitude[] = {
    {+101577, "sin", "PB"       , ""},
    { +15517, "sin", "2PB"      , ""},
    {  -3593, "sin", "2PC"      , ""},
    {  +3414, "sin", "3PB"      , ""},
    {  -2201, "sin", "PB - 2PC" , ""},
    {  -1871, "sin", "PB + 2PC" , ""},
    {   +839, "sin", "4PB"      , ""},
    {   -757, "sin", "2PB + 2PC", ""},
    {   -285, "sin", "3PB + 2PC", ""},
    {   +454, "sin", "PB"       , "V"},
    {   +218, "sin", "2PB - 2PC", ""},
    {   +200, "sin", "PB"       , "V"},
};
static_assert(std::size(kPlutoLongitude) == 12);

// Pluto's latitude series BETA0, 10 rows, arcseconds (sum / 3600).
inline constexpr Row kPlutoLatitude[] = {
    {+57726, "sin", "PC"      , ""},
    {+15257, "sin", "PB - PC" , ""},
    {+14102, "sin", "PB + PC" , ""},
    { +3870, "sin", "2PB + PC", ""},
    { +1138, "sin", "3PB + PC", ""},
    {  +472, "sin", "2PB - PC", ""},
    {  +353, "sin", "4PB + PC", ""},
    {  -144, "sin", "PB - 3PC", ""},
    {  -119, "sin", "3PC"     , ""},
    {  -111, "sin", "PB + 3PC", ""},
};
// With PB = 0 and PC = 90 degrees, PB - PC is -90 degrees and its row counts as -15257, while PB +
// PC counts as +14102. The rows in 3PC turn over as well, since sin(270 degrees) is -1: -119
// becomes +119. The whole table then gives 61546, or 17.096 degrees.
static_assert(std::size(kPlutoLatitude) == 10);

// R0 = 40.74638 - 9.58235*cos(PB) - 1.16703*cos(2PB) - 0.22649*cos(3PB)
//                - 0.04996*cos(4PB), AU.
inline constexpr Row kPlutoRadius[] = {
    {+40.74638, "—", "—"  , ""},
    { -9.58235, "cos", "PB" , ""},
    { -1.16703, "cos", "2PB", ""},
    { -0.22649, "cos", "3PB", ""},
    { -0.04996, "cos", "4PB", ""},
};
// At PB = 0 all four cosines subtract, giving 29.72055 AU, which is below the constant of
// Neptune's radius table. At PB = 180 degrees the odd multiples change sign and the sum is
// 49.33823 AU. The coefficients shrink slowly, so leaving out even the last row would shift the
// result by up to 0.04996 AU.
static_assert(std::size(kPlutoRadius) == 5);

// clang-format on

}  // namespace astro::series
