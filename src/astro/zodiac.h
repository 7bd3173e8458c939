// Chart A and chart B, and longitudes in zodiac (sign) form.
#pragma once

#include <string>

namespace astro {

// Sign form of one point: whole degrees in the sign (0-29), minutes, seconds (floored) and the
// two-letter sign code with its terminating zero.
struct SignForm {
    int DEG;
    int MIN;
    int SEC;
    char STR[3];
};

// Storage of the two charts, indexed by point number - 1 (1 Sun ... 10 Pluto, 11 node,
// 12 Ascendant, 13 Midheaven, 14 Vertex, 15 East Point). The named globals below are references
// into these arrays, so callers may use either. All start at zero.
extern double chartA[15];
extern double chartB[15];
// Sign forms of points 1 to 13 (index point - 1); the Vertex and East Point have none.
extern SignForm signformA[13];
extern SignForm signformB[13];

// The sign codes "AR" ... "PI", indexed by floor(longitude / 30).
inline constexpr const char* kSignCodes[12] = {"AR", "TA", "GE", "CN", "LE", "VI",
                                               "LI", "SC", "SG", "CP", "AQ", "PI"};

// convpl's result globals.
extern int PLDEG;
extern int PLMIN;
extern int PLSEC;
extern char PLSGN[3];

// Converts one longitude (degrees) into PLDEG, PLMIN, PLSEC and PLSGN (PLSGN is kept when the
// sign number is outside 0 to 11).
void convpl(double planet);
// A longitude as the table prints it, through convpl: degrees, sign code, minutes ("29CP30",
// " 5PI58").
std::string sign_form_text(double longitude);
// Copy planet1 ... planet0, nnode, ASCENDANT, MIDHEAVEN, VTX, EASTPOINT into chart A / B.
void fillplanetsA();
void fillplanetsB();
// convpl of planet1 ... planet0, nnode, MIDHEAVEN, ASCENDANT (read from the position record,
// in that order) into the sign-form fields of chart A / B.
void convertplanetsA();
void convertplanetsB();

// ---- The named globals (references into the arrays above). ----

inline double& planetA1 = chartA[0];
inline double& planetA2 = chartA[1];
inline double& planetA3 = chartA[2];
inline double& planetA4 = chartA[3];
inline double& planetA5 = chartA[4];
inline double& planetA6 = chartA[5];
inline double& planetA7 = chartA[6];
inline double& planetA8 = chartA[7];
inline double& planetA9 = chartA[8];
inline double& planetA0 = chartA[9];
inline double& nnodeA = chartA[10];
inline double& ascA = chartA[11];
inline double& mhA = chartA[12];
inline double& vtxA = chartA[13];
inline double& epA = chartA[14];

inline double& planetB1 = chartB[0];
inline double& planetB2 = chartB[1];
inline double& planetB3 = chartB[2];
inline double& planetB4 = chartB[3];
inline double& planetB5 = chartB[4];
inline double& planetB6 = chartB[5];
inline double& planetB7 = chartB[6];
inline double& planetB8 = chartB[7];
inline double& planetB9 = chartB[8];
inline double& planetB0 = chartB[9];
inline double& nnodeB = chartB[10];
inline double& ascB = chartB[11];
inline double& mhB = chartB[12];
inline double& vtxB = chartB[13];
inline double& epB = chartB[14];

inline int& P1ADEG = signformA[0].DEG;
inline int& P1AMIN = signformA[0].MIN;
inline int& P1ASEC = signformA[0].SEC;
inline char (&P1ASTR)[3] = signformA[0].STR;
inline int& P2ADEG = signformA[1].DEG;
inline int& P2AMIN = signformA[1].MIN;
inline int& P2ASEC = signformA[1].SEC;
inline char (&P2ASTR)[3] = signformA[1].STR;
inline int& P3ADEG = signformA[2].DEG;
inline int& P3AMIN = signformA[2].MIN;
inline int& P3ASEC = signformA[2].SEC;
inline char (&P3ASTR)[3] = signformA[2].STR;
inline int& P4ADEG = signformA[3].DEG;
inline int& P4AMIN = signformA[3].MIN;
inline int& P4ASEC = signformA[3].SEC;
inline char (&P4ASTR)[3] = signformA[3].STR;
inline int& P5ADEG = signformA[4].DEG;
inline int& P5AMIN = signformA[4].MIN;
inline int& P5ASEC = signformA[4].SEC;
inline char (&P5ASTR)[3] = signformA[4].STR;
inline int& P6ADEG = signformA[5].DEG;
inline int& P6AMIN = signformA[5].MIN;
inline int& P6ASEC = signformA[5].SEC;
inline char (&P6ASTR)[3] = signformA[5].STR;
inline int& P7ADEG = signformA[6].DEG;
inline int& P7AMIN = signformA[6].MIN;
inline int& P7ASEC = signformA[6].SEC;
inline char (&P7ASTR)[3] = signformA[6].STR;
inline int& P8ADEG = signformA[7].DEG;
inline int& P8AMIN = signformA[7].MIN;
inline int& P8ASEC = signformA[7].SEC;
inline char (&P8ASTR)[3] = signformA[7].STR;
inline int& P9ADEG = signformA[8].DEG;
inline int& P9AMIN = signformA[8].MIN;
inline int& P9ASEC = signformA[8].SEC;
inline char (&P9ASTR)[3] = signformA[8].STR;
inline int& P0ADEG = signformA[9].DEG;
inline int& P0AMIN = signformA[9].MIN;
inline int& P0ASEC = signformA[9].SEC;
inline char (&P0ASTR)[3] = signformA[9].STR;
inline int& NODADEG = signformA[10].DEG;
inline int& NODAMIN = signformA[10].MIN;
inline int& NODASEC = signformA[10].SEC;
inline char (&NODASTR)[3] = signformA[10].STR;
inline int& ASCADEG = signformA[11].DEG;
inline int& ASCAMIN = signformA[11].MIN;
inline int& ASCASEC = signformA[11].SEC;
inline char (&ASCASTR)[3] = signformA[11].STR;
inline int& MHADEG = signformA[12].DEG;
inline int& MHAMIN = signformA[12].MIN;
inline int& MHASEC = signformA[12].SEC;
inline char (&MHASTR)[3] = signformA[12].STR;

inline int& P1BDEG = signformB[0].DEG;
inline int& P1BMIN = signformB[0].MIN;
inline int& P1BSEC = signformB[0].SEC;
inline char (&P1BSTR)[3] = signformB[0].STR;
inline int& P2BDEG = signformB[1].DEG;
inline int& P2BMIN = signformB[1].MIN;
inline int& P2BSEC = signformB[1].SEC;
inline char (&P2BSTR)[3] = signformB[1].STR;
inline int& P3BDEG = signformB[2].DEG;
inline int& P3BMIN = signformB[2].MIN;
inline int& P3BSEC = signformB[2].SEC;
inline char (&P3BSTR)[3] = signformB[2].STR;
inline int& P4BDEG = signformB[3].DEG;
inline int& P4BMIN = signformB[3].MIN;
inline int& P4BSEC = signformB[3].SEC;
inline char (&P4BSTR)[3] = signformB[3].STR;
inline int& P5BDEG = signformB[4].DEG;
inline int& P5BMIN = signformB[4].MIN;
inline int& P5BSEC = signformB[4].SEC;
inline char (&P5BSTR)[3] = signformB[4].STR;
inline int& P6BDEG = signformB[5].DEG;
inline int& P6BMIN = signformB[5].MIN;
inline int& P6BSEC = signformB[5].SEC;
inline char (&P6BSTR)[3] = signformB[5].STR;
inline int& P7BDEG = signformB[6].DEG;
inline int& P7BMIN = signformB[6].MIN;
inline int& P7BSEC = signformB[6].SEC;
inline char (&P7BSTR)[3] = signformB[6].STR;
inline int& P8BDEG = signformB[7].DEG;
inline int& P8BMIN = signformB[7].MIN;
inline int& P8BSEC = signformB[7].SEC;
inline char (&P8BSTR)[3] = signformB[7].STR;
inline int& P9BDEG = signformB[8].DEG;
inline int& P9BMIN = signformB[8].MIN;
inline int& P9BSEC = signformB[8].SEC;
inline char (&P9BSTR)[3] = signformB[8].STR;
inline int& P0BDEG = signformB[9].DEG;
inline int& P0BMIN = signformB[9].MIN;
inline int& P0BSEC = signformB[9].SEC;
inline char (&P0BSTR)[3] = signformB[9].STR;
inline int& NODBDEG = signformB[10].DEG;
inline int& NODBMIN = signformB[10].MIN;
inline int& NODBSEC = signformB[10].SEC;
inline char (&NODBSTR)[3] = signformB[10].STR;
inline int& ASCBDEG = signformB[11].DEG;
inline int& ASCBMIN = signformB[11].MIN;
inline int& ASCBSEC = signformB[11].SEC;
inline char (&ASCBSTR)[3] = signformB[11].STR;
inline int& MHBDEG = signformB[12].DEG;
inline int& MHBMIN = signformB[12].MIN;
inline int& MHBSEC = signformB[12].SEC;
inline char (&MHBSTR)[3] = signformB[12].STR;

}  // namespace astro
