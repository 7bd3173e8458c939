// The aspect test and the 15 x 15 aspect grid.
#pragma once

namespace astro {

// The latest calcasp result: three letters and a terminating zero.
extern char ASPECT[4];
// The two orbs in degrees; both start at 0.
extern double sunorb;
extern double plnorb;
// The widest orb either may be: beyond it the aspects run into one another (the closest pair
// of aspect angles is twelve degrees apart, and an orb is counted to both sides).
inline constexpr double kMaxOrb = 30;

// The separation calcasp tests: the angle between longitudes a and b, in [0, 180].
double separation(double a, double b);

// The orb matrixcalc applies to chart A point i and chart B point j (both 1 to 15): sunorb for
// the Sun and Moon of either chart and for chart B's Vertex and East Point, plnorb otherwise.
double cell_orb(int i, int j);

// The aspect that longitudes a and b form within orb, as an index into kAspectCodes (0 for
// none): when two fit, the later in the table's order. What calcasp writes, without the global.
int aspect_index(double a, double b, double orb);

// Leaves in ASPECT the aspect code ("CJN" ... "OPP", or "---") that longitudes a and b form
// within orb.
void calcasp(double a, double b, double orb);
// Fills all 225 cells from chart A (rows) and chart B (columns) with sunorb and plnorb.
void matrixcalc();

// The aspect codes in the order the tests run (index 0 is "---", none).
inline constexpr const char* kAspectCodes[12] = {"---", "CJN", "SSX", "SEM", "SXT", "QTL",
                                                 "SQU", "TRI", "SQD", "BIQ", "INC", "OPP"};
inline constexpr double kAspectAngles[12] = {0, 0, 30, 45, 60, 72, 90, 120, 135, 144, 150, 180};

// The three kinds of aspect the screens colour apart; none for "---" and anything unknown.
enum class AspectClass { none, hard, soft, minor };
// Hard: CJN SQU OPP SEM SQD; soft: SXT TRI; minor: SSX QTL BIQ INC.
AspectClass aspect_class(const char* code);

// Storage of the grid: aspgrid[i][j] is the cell of chart A point i + 1 and chart B point
// j + 1. The 225 named cells below are references into it. All start empty.
extern char aspgrid[15][15][4];

// Row letters A ... O of the named cells, for labels.
inline constexpr char kPointLetters[16] = "ABCDEFGHIJKLMNO";

inline char (&aspA1)[4] = aspgrid[0][0];
inline char (&aspA2)[4] = aspgrid[0][1];
inline char (&aspA3)[4] = aspgrid[0][2];
inline char (&aspA4)[4] = aspgrid[0][3];
inline char (&aspA5)[4] = aspgrid[0][4];
inline char (&aspA6)[4] = aspgrid[0][5];
inline char (&aspA7)[4] = aspgrid[0][6];
inline char (&aspA8)[4] = aspgrid[0][7];
inline char (&aspA9)[4] = aspgrid[0][8];
inline char (&aspA10)[4] = aspgrid[0][9];
inline char (&aspA11)[4] = aspgrid[0][10];
inline char (&aspA12)[4] = aspgrid[0][11];
inline char (&aspA13)[4] = aspgrid[0][12];
inline char (&aspA14)[4] = aspgrid[0][13];
inline char (&aspA15)[4] = aspgrid[0][14];
inline char (&aspB1)[4] = aspgrid[1][0];
inline char (&aspB2)[4] = aspgrid[1][1];
inline char (&aspB3)[4] = aspgrid[1][2];
inline char (&aspB4)[4] = aspgrid[1][3];
inline char (&aspB5)[4] = aspgrid[1][4];
inline char (&aspB6)[4] = aspgrid[1][5];
inline char (&aspB7)[4] = aspgrid[1][6];
inline char (&aspB8)[4] = aspgrid[1][7];
inline char (&aspB9)[4] = aspgrid[1][8];
inline char (&aspB10)[4] = aspgrid[1][9];
inline char (&aspB11)[4] = aspgrid[1][10];
inline char (&aspB12)[4] = aspgrid[1][11];
inline char (&aspB13)[4] = aspgrid[1][12];
inline char (&aspB14)[4] = aspgrid[1][13];
inline char (&aspB15)[4] = aspgrid[1][14];
inline char (&aspC1)[4] = aspgrid[2][0];
inline char (&aspC2)[4] = aspgrid[2][1];
inline char (&aspC3)[4] = aspgrid[2][2];
inline char (&aspC4)[4] = aspgrid[2][3];
inline char (&aspC5)[4] = aspgrid[2][4];
inline char (&aspC6)[4] = aspgrid[2][5];
inline char (&aspC7)[4] = aspgrid[2][6];
inline char (&aspC8)[4] = aspgrid[2][7];
inline char (&aspC9)[4] = aspgrid[2][8];
inline char (&aspC10)[4] = aspgrid[2][9];
inline char (&aspC11)[4] = aspgrid[2][10];
inline char (&aspC12)[4] = aspgrid[2][11];
inline char (&aspC13)[4] = aspgrid[2][12];
inline char (&aspC14)[4] = aspgrid[2][13];
inline char (&aspC15)[4] = aspgrid[2][14];
inline char (&aspD1)[4] = aspgrid[3][0];
inline char (&aspD2)[4] = aspgrid[3][1];
inline char (&aspD3)[4] = aspgrid[3][2];
inline char (&aspD4)[4] = aspgrid[3][3];
inline char (&aspD5)[4] = aspgrid[3][4];
inline char (&aspD6)[4] = aspgrid[3][5];
inline char (&aspD7)[4] = aspgrid[3][6];
inline char (&aspD8)[4] = aspgrid[3][7];
inline char (&aspD9)[4] = aspgrid[3][8];
inline char (&aspD10)[4] = aspgrid[3][9];
inline char (&aspD11)[4] = aspgrid[3][10];
inline char (&aspD12)[4] = aspgrid[3][11];
inline char (&aspD13)[4] = aspgrid[3][12];
inline char (&aspD14)[4] = aspgrid[3][13];
inline char (&aspD15)[4] = aspgrid[3][14];
inline char (&aspE1)[4] = aspgrid[4][0];
inline char (&aspE2)[4] = aspgrid[4][1];
inline char (&aspE3)[4] = aspgrid[4][2];
inline char (&aspE4)[4] = aspgrid[4][3];
inline char (&aspE5)[4] = aspgrid[4][4];
inline char (&aspE6)[4] = aspgrid[4][5];
inline char (&aspE7)[4] = aspgrid[4][6];
inline char (&aspE8)[4] = aspgrid[4][7];
inline char (&aspE9)[4] = aspgrid[4][8];
inline char (&aspE10)[4] = aspgrid[4][9];
inline char (&aspE11)[4] = aspgrid[4][10];
inline char (&aspE12)[4] = aspgrid[4][11];
inline char (&aspE13)[4] = aspgrid[4][12];
inline char (&aspE14)[4] = aspgrid[4][13];
inline char (&aspE15)[4] = aspgrid[4][14];
inline char (&aspF1)[4] = aspgrid[5][0];
inline char (&aspF2)[4] = aspgrid[5][1];
inline char (&aspF3)[4] = aspgrid[5][2];
inline char (&aspF4)[4] = aspgrid[5][3];
inline char (&aspF5)[4] = aspgrid[5][4];
inline char (&aspF6)[4] = aspgrid[5][5];
inline char (&aspF7)[4] = aspgrid[5][6];
inline char (&aspF8)[4] = aspgrid[5][7];
inline char (&aspF9)[4] = aspgrid[5][8];
inline char (&aspF10)[4] = aspgrid[5][9];
inline char (&aspF11)[4] = aspgrid[5][10];
inline char (&aspF12)[4] = aspgrid[5][11];
inline char (&aspF13)[4] = aspgrid[5][12];
inline char (&aspF14)[4] = aspgrid[5][13];
inline char (&aspF15)[4] = aspgrid[5][14];
inline char (&aspG1)[4] = aspgrid[6][0];
inline char (&aspG2)[4] = aspgrid[6][1];
inline char (&aspG3)[4] = aspgrid[6][2];
inline char (&aspG4)[4] = aspgrid[6][3];
inline char (&aspG5)[4] = aspgrid[6][4];
inline char (&aspG6)[4] = aspgrid[6][5];
inline char (&aspG7)[4] = aspgrid[6][6];
inline char (&aspG8)[4] = aspgrid[6][7];
inline char (&aspG9)[4] = aspgrid[6][8];
inline char (&aspG10)[4] = aspgrid[6][9];
inline char (&aspG11)[4] = aspgrid[6][10];
inline char (&aspG12)[4] = aspgrid[6][11];
inline char (&aspG13)[4] = aspgrid[6][12];
inline char (&aspG14)[4] = aspgrid[6][13];
inline char (&aspG15)[4] = aspgrid[6][14];
inline char (&aspH1)[4] = aspgrid[7][0];
inline char (&aspH2)[4] = aspgrid[7][1];
inline char (&aspH3)[4] = aspgrid[7][2];
inline char (&aspH4)[4] = aspgrid[7][3];
inline char (&aspH5)[4] = aspgrid[7][4];
inline char (&aspH6)[4] = aspgrid[7][5];
inline char (&aspH7)[4] = aspgrid[7][6];
inline char (&aspH8)[4] = aspgrid[7][7];
inline char (&aspH9)[4] = aspgrid[7][8];
inline char (&aspH10)[4] = aspgrid[7][9];
inline char (&aspH11)[4] = aspgrid[7][10];
inline char (&aspH12)[4] = aspgrid[7][11];
inline char (&aspH13)[4] = aspgrid[7][12];
inline char (&aspH14)[4] = aspgrid[7][13];
inline char (&aspH15)[4] = aspgrid[7][14];
inline char (&aspI1)[4] = aspgrid[8][0];
inline char (&aspI2)[4] = aspgrid[8][1];
inline char (&aspI3)[4] = aspgrid[8][2];
inline char (&aspI4)[4] = aspgrid[8][3];
inline char (&aspI5)[4] = aspgrid[8][4];
inline char (&aspI6)[4] = aspgrid[8][5];
inline char (&aspI7)[4] = aspgrid[8][6];
inline char (&aspI8)[4] = aspgrid[8][7];
inline char (&aspI9)[4] = aspgrid[8][8];
inline char (&aspI10)[4] = aspgrid[8][9];
inline char (&aspI11)[4] = aspgrid[8][10];
inline char (&aspI12)[4] = aspgrid[8][11];
inline char (&aspI13)[4] = aspgrid[8][12];
inline char (&aspI14)[4] = aspgrid[8][13];
inline char (&aspI15)[4] = aspgrid[8][14];
inline char (&aspJ1)[4] = aspgrid[9][0];
inline char (&aspJ2)[4] = aspgrid[9][1];
inline char (&aspJ3)[4] = aspgrid[9][2];
inline char (&aspJ4)[4] = aspgrid[9][3];
inline char (&aspJ5)[4] = aspgrid[9][4];
inline char (&aspJ6)[4] = aspgrid[9][5];
inline char (&aspJ7)[4] = aspgrid[9][6];
inline char (&aspJ8)[4] = aspgrid[9][7];
inline char (&aspJ9)[4] = aspgrid[9][8];
inline char (&aspJ10)[4] = aspgrid[9][9];
inline char (&aspJ11)[4] = aspgrid[9][10];
inline char (&aspJ12)[4] = aspgrid[9][11];
inline char (&aspJ13)[4] = aspgrid[9][12];
inline char (&aspJ14)[4] = aspgrid[9][13];
inline char (&aspJ15)[4] = aspgrid[9][14];
inline char (&aspK1)[4] = aspgrid[10][0];
inline char (&aspK2)[4] = aspgrid[10][1];
inline char (&aspK3)[4] = aspgrid[10][2];
inline char (&aspK4)[4] = aspgrid[10][3];
inline char (&aspK5)[4] = aspgrid[10][4];
inline char (&aspK6)[4] = aspgrid[10][5];
inline char (&aspK7)[4] = aspgrid[10][6];
inline char (&aspK8)[4] = aspgrid[10][7];
inline char (&aspK9)[4] = aspgrid[10][8];
inline char (&aspK10)[4] = aspgrid[10][9];
inline char (&aspK11)[4] = aspgrid[10][10];
inline char (&aspK12)[4] = aspgrid[10][11];
inline char (&aspK13)[4] = aspgrid[10][12];
inline char (&aspK14)[4] = aspgrid[10][13];
inline char (&aspK15)[4] = aspgrid[10][14];
inline char (&aspL1)[4] = aspgrid[11][0];
inline char (&aspL2)[4] = aspgrid[11][1];
inline char (&aspL3)[4] = aspgrid[11][2];
inline char (&aspL4)[4] = aspgrid[11][3];
inline char (&aspL5)[4] = aspgrid[11][4];
inline char (&aspL6)[4] = aspgrid[11][5];
inline char (&aspL7)[4] = aspgrid[11][6];
inline char (&aspL8)[4] = aspgrid[11][7];
inline char (&aspL9)[4] = aspgrid[11][8];
inline char (&aspL10)[4] = aspgrid[11][9];
inline char (&aspL11)[4] = aspgrid[11][10];
inline char (&aspL12)[4] = aspgrid[11][11];
inline char (&aspL13)[4] = aspgrid[11][12];
inline char (&aspL14)[4] = aspgrid[11][13];
inline char (&aspL15)[4] = aspgrid[11][14];
inline char (&aspM1)[4] = aspgrid[12][0];
inline char (&aspM2)[4] = aspgrid[12][1];
inline char (&aspM3)[4] = aspgrid[12][2];
inline char (&aspM4)[4] = aspgrid[12][3];
inline char (&aspM5)[4] = aspgrid[12][4];
inline char (&aspM6)[4] = aspgrid[12][5];
inline char (&aspM7)[4] = aspgrid[12][6];
inline char (&aspM8)[4] = aspgrid[12][7];
inline char (&aspM9)[4] = aspgrid[12][8];
inline char (&aspM10)[4] = aspgrid[12][9];
inline char (&aspM11)[4] = aspgrid[12][10];
inline char (&aspM12)[4] = aspgrid[12][11];
inline char (&aspM13)[4] = aspgrid[12][12];
inline char (&aspM14)[4] = aspgrid[12][13];
inline char (&aspM15)[4] = aspgrid[12][14];
inline char (&aspN1)[4] = aspgrid[13][0];
inline char (&aspN2)[4] = aspgrid[13][1];
inline char (&aspN3)[4] = aspgrid[13][2];
inline char (&aspN4)[4] = aspgrid[13][3];
inline char (&aspN5)[4] = aspgrid[13][4];
inline char (&aspN6)[4] = aspgrid[13][5];
inline char (&aspN7)[4] = aspgrid[13][6];
inline char (&aspN8)[4] = aspgrid[13][7];
inline char (&aspN9)[4] = aspgrid[13][8];
inline char (&aspN10)[4] = aspgrid[13][9];
inline char (&aspN11)[4] = aspgrid[13][10];
inline char (&aspN12)[4] = aspgrid[13][11];
inline char (&aspN13)[4] = aspgrid[13][12];
inline char (&aspN14)[4] = aspgrid[13][13];
inline char (&aspN15)[4] = aspgrid[13][14];
inline char (&aspO1)[4] = aspgrid[14][0];
inline char (&aspO2)[4] = aspgrid[14][1];
inline char (&aspO3)[4] = aspgrid[14][2];
inline char (&aspO4)[4] = aspgrid[14][3];
inline char (&aspO5)[4] = aspgrid[14][4];
inline char (&aspO6)[4] = aspgrid[14][5];
inline char (&aspO7)[4] = aspgrid[14][6];
inline char (&aspO8)[4] = aspgrid[14][7];
inline char (&aspO9)[4] = aspgrid[14][8];
inline char (&aspO10)[4] = aspgrid[14][9];
inline char (&aspO11)[4] = aspgrid[14][10];
inline char (&aspO12)[4] = aspgrid[14][11];
inline char (&aspO13)[4] = aspgrid[14][12];
inline char (&aspO14)[4] = aspgrid[14][13];
inline char (&aspO15)[4] = aspgrid[14][14];

}  // namespace astro
