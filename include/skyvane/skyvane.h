/* Skyvane's ephemeris as a C library: the positions of the Sun, the Moon, the planets Mercury
 * to Pluto and the Moon's node, the chart angles, the aspect grid of two charts and the signs.
 *
 * Units, for every call: Julian days in Universal Time; degrees; longitudes of places EAST
 * positive and latitudes north positive (the skyvane programs' own options count longitudes
 * west positive: negate those). Bodies are numbered 0 Sun, 1 Moon, 2 Mercury ... 9 Pluto.
 *
 * Every call is safe from any number of threads at once. A call that fails returns a status
 * other than SKYVANE_OK and leaves its output alone; skyvane_last_error() then says why, for
 * the calling thread. Nothing is printed. */
#ifndef SKYVANE_SKYVANE_H
#define SKYVANE_SKYVANE_H

#if defined(__GNUC__)
#define SKYVANE_API __attribute__((visibility("default")))
#else
#define SKYVANE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define SKYVANE_BODY_COUNT 10
/* The points of a chart, in the aspect grid's order: the ten bodies, the node, the Ascendant,
 * the Midheaven, the Vertex and the East Point. */
#define SKYVANE_POINT_COUNT 15

typedef enum skyvane_status {
    SKYVANE_OK = 0,
    SKYVANE_BAD_ARGUMENT = 1, /* a Julian date that is not a number or out of range, ... */
    SKYVANE_FAILED = 2        /* anything else (out of memory) */
} skyvane_status;

/* The Julian dates the library computes for (about 32,000 BC to AD 22,700). */
#define SKYVANE_MIN_JD (-10000000.0)
#define SKYVANE_MAX_JD 10000000.0

typedef struct skyvane_place {
    double latitude;  /* degrees, north positive */
    double longitude; /* degrees, EAST positive */
} skyvane_place;

typedef struct skyvane_positions {
    double jd;
    double longitude[SKYVANE_BODY_COUNT]; /* geocentric ecliptic, [0, 360) */
    /* The Moon's geocentric latitude, the planets' heliocentric ones; 0 for the Sun. */
    double latitude[SKYVANE_BODY_COUNT];
    /* Degrees per day of the longitudes; NaN unless asked for. */
    double speed[SKYVANE_BODY_COUNT];
    int retrograde[SKYVANE_BODY_COUNT]; /* 1 or 0; never for the Sun and the Moon */
    double node;                        /* the Moon's mean ascending node */
    double node_speed;                  /* degrees per day; NaN unless asked for */
    double earth_sun_au;                /* the Sun's distance, astronomical units */
    /* The values the angles are formed from, in RADIANS: the obliquity, the place's latitude
     * and the sidereal time at the place (the last two never exactly 0, but 0.0001). */
    double obliquity_rad;
    double latitude_rad;
    double sidereal_rad;
    double ascendant, midheaven, vertex, east_point;
} skyvane_positions;

/* The positions at jd for the place (NULL: latitude and longitude 0), with the speeds when
 * speeds is not 0. The angles read the instant's Universal Time of day to the nearest
 * second. */
SKYVANE_API skyvane_status skyvane_compute(double jd, const skyvane_place* place, int speeds,
                                           skyvane_positions* out);

/* The fifteen points of a chart, in the aspect grid's order (SKYVANE_POINT_COUNT). */
SKYVANE_API void skyvane_chart_points(const skyvane_positions* positions,
                                      double points[SKYVANE_POINT_COUNT]);

/* The aspect between longitudes a and b within orb degrees (0 to 30): an index into the
 * aspects, 0 for none (skyvane_aspect_code, skyvane_aspect_angle). */
SKYVANE_API skyvane_status skyvane_aspect(double a, double b, double orb, int* aspect);
/* The 15 x 15 grid of chart a's points (rows) against chart b's (columns): sun_orb for the
 * Sun and the Moon of either chart and chart b's Vertex and East Point, planet_orb for the
 * others. grid[15 * row + column]. */
SKYVANE_API skyvane_status skyvane_aspect_grid(const skyvane_positions* a,
                                               const skyvane_positions* b, double sun_orb,
                                               double planet_orb,
                                               int grid[SKYVANE_POINT_COUNT * SKYVANE_POINT_COUNT]);
#define SKYVANE_ASPECT_COUNT 12
/* "---" (none), "CJN", "SSX", "SEM", "SXT", "QTL", "SQU", "TRI", "SQD", "BIQ", "INC", "OPP";
 * NULL for an index out of range. */
SKYVANE_API const char* skyvane_aspect_code(int aspect);
SKYVANE_API double skyvane_aspect_angle(int aspect); /* NaN out of range */

/* "Sun" ... "Pluto", "Node", "Ascendant", "Midheaven", "Vertex", "East Point"; NULL out of
 * range. */
SKYVANE_API const char* skyvane_point_name(int point);
/* The sign of a longitude, 0 Aries ... 11 Pisces (-1 for a longitude that is not finite), and
 * its two-letter code ("AR" ... "PI"; NULL out of range). */
SKYVANE_API int skyvane_sign_of(double longitude);
SKYVANE_API const char* skyvane_sign_code(int sign);

/* Why the calling thread's last failed call failed ("" before any failure). */
SKYVANE_API const char* skyvane_last_error(void);
/* The library's version, "0.2.0". */
SKYVANE_API const char* skyvane_version(void);

#ifdef __cplusplus
}
#endif

#endif
