// The Python module: the C++ interface over numpy arrays, a whole array of dates per call with
// the interpreter's lock released.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <string>
#include <vector>

#include "skyvane/skyvane.hpp"

namespace py = pybind11;

namespace {

using Array = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The per-instant values that are one number each, with their names in the result.
struct Scalar {
    const char* name;
    // A pointer to member lets one loop copy any of these fields out of a result: p.*member reads
    // the field the row names.
    double skyvane::Positions::*member;
};
// The row order is an index shared with the scalars and ps vectors in positions(), so a row added
// here gets its array, its copying and its key in the result without other changes.
constexpr Scalar kScalars[] = {
    {"node", &skyvane::Positions::node},
    {"node_speed", &skyvane::Positions::node_speed},
    {"earth_sun_au", &skyvane::Positions::earth_sun_au},
    {"obliquity_rad", &skyvane::Positions::obliquity_rad},
    {"latitude_rad", &skyvane::Positions::latitude_rad},
    {"sidereal_rad", &skyvane::Positions::sidereal_rad},
    {"ascendant", &skyvane::Positions::ascendant},
    {"midheaven", &skyvane::Positions::midheaven},
    {"vertex", &skyvane::Positions::vertex},
    {"east_point", &skyvane::Positions::east_point},
};

// Bodies take their names from the points' list, so a body's number must also be its point number.
// Only ASCII capitals change, whatever the locale: "Sun" becomes "sun".
std::string body_key(int body) {
    std::string name = skyvane::point_name(body);
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return name;
}

// An array of the dates' shape, and one more dimension of the bodies when per_body.
template <class T>
py::array_t<T> shaped(const std::vector<py::ssize_t>& shape, bool per_body) {
    std::vector<py::ssize_t> s = shape;
    // The body axis goes last, so the bodies of one date lie side by side in memory: dates of
    // shape (3,) give (3, 10), and a single date gives (10,).
    if (per_body) s.push_back(skyvane::body_count);
    // The new array's memory is not cleared; the caller has to write each element before handing
    // it out.
    return py::array_t<T>(s);
}

// A 0-dimensional result as a Python number.
py::object value_of(const py::array& a) {
    // Indexing with an empty tuple takes the one element out of a 0-dimensional array; arrays with
    // dimensions go back as they are.
    if (a.ndim() == 0) return a[py::tuple()];
    return a;
}

// Converts the dates to one flat run of doubles, fills plain buffers with the lock released, then
// builds the dict with it held again. The shape of the dates matters only when arrays are made and
// results handed out.
py::dict positions(const py::object& jd_in, double latitude, double longitude, bool speeds) {
    // ensure gives an empty handle instead of throwing when the conversion fails, hence the test
    // below. The c_style flag makes the data contiguous in row order, which the plain in[i] needs.
    const Array jd = Array::ensure(jd_in);
    if (!jd) throw skyvane::Error("jd: not a number or an array of numbers");
    const std::vector<py::ssize_t> shape(jd.shape(), jd.shape() + jd.ndim());
    // A single number has no dimensions but size 1, so the loop runs once for it; an empty array
    // skips the loop and gives empty results.
    const py::ssize_t n = jd.size();
    auto lon = shaped<double>(shape, true), lat = shaped<double>(shape, true);
    auto speed = shaped<double>(shape, true);
    auto retro = shaped<bool>(shape, true);
    std::vector<py::array_t<double>> scalars;
    for (std::size_t i = 0; i < std::size(kScalars); ++i)
        scalars.push_back(shaped<double>(shape, false));
    {
        // All the pointers are taken while the lock is held, since mutable_data reads the Python
        // object and throws if it is not writeable.
        const double* in = jd.data();
        double* plon = lon.mutable_data();
        double* plat = lat.mutable_data();
        double* pspeed = speed.mutable_data();
        bool* pretro = retro.mutable_data();
        std::vector<double*> ps;
        for (auto& a : scalars) ps.push_back(a.mutable_data());
        const skyvane::Place place{latitude, longitude};
        // From here to the end of the block no Python object may be touched. The destructor takes
        // the lock back, also when a bad date throws out of the loop, so the error is translated
        // with the lock held.
        py::gil_scoped_release unlocked;
        for (py::ssize_t i = 0; i < n; ++i) {
            const skyvane::Positions p = skyvane::positions(in[i], place, speeds);
            // Start of this date's row in the flat arrays: with 10 bodies, date 2 starts at 20 and
            // its Moon (body 1) is at 21.
            const py::ssize_t o = i * skyvane::body_count;
            for (int b = 0; b < skyvane::body_count; ++b) {
                plon[o + b] = p.longitude[b];
                plat[o + b] = p.latitude[b];
                pspeed[o + b] = p.speed[b];
                pretro[o + b] = p.retrograde[b] != 0;
            }
            for (std::size_t k = 0; k < std::size(kScalars); ++k) ps[k][i] = p.*kScalars[k].member;
        }
    }
    py::dict out;
    out["jd"] = value_of(jd);
    out["longitude"] = lon;
    out["latitude"] = lat;
    if (speeds) out["speed"] = speed;
    out["retrograde"] = retro;
    for (std::size_t k = 0; k < std::size(kScalars); ++k) {
        // The array was filled all the same, but without speeds the key is left out, as 'speed' is
        // above.
        if (!speeds && std::string(kScalars[k].name) == "node_speed") continue;
        out[kScalars[k].name] = value_of(scalars[k]);
    }
    for (int b = 0; b < skyvane::body_count; ++b) {
        // Like lon[..., b] in Python: a view on lon's memory, not a copy, so a write to one shows
        // in the other. For a single date it has no dimensions, and value_of makes it a number.
        py::object column = lon[py::make_tuple(py::ellipsis(), b)];
        out[py::str(body_key(b))] = value_of(column);
    }
    return out;
}

// Takes one pair of dates per call and keeps the interpreter's lock throughout, unlike
// positions().
py::array_t<int> aspect_grid(double jd_a, double jd_b, double lat_a, double lon_a, double lat_b,
                             double lon_b, double sun_orb, double planet_orb) {
    const skyvane::Positions a = skyvane::positions(jd_a, {lat_a, lon_a});
    const skyvane::Positions b = skyvane::positions(jd_b, {lat_b, lon_b});
    const skyvane::AspectGrid g = skyvane::aspect_grid(a, b, sun_orb, planet_orb);
    py::array_t<int> out({skyvane::point_count, skyvane::point_count});
    // The unchecked view skips bounds tests, so the loops must keep to the shape given above;
    // together they write every cell, with chart A's point as the row.
    auto w = out.mutable_unchecked<2>();
    for (int i = 0; i < skyvane::point_count; ++i)
        for (int j = 0; j < skyvane::point_count; ++j) w(i, j) = g[i][j];
    return out;
}

}  // namespace

PYBIND11_MODULE(skyvane, m) {
    m.doc() =
        "Skyvane's ephemeris: the Sun, the Moon, Mercury to Pluto, the Moon's node and the chart\n"
        "angles for Julian dates, with speeds, aspects and signs.\n\n"
        "Units: Julian days in Universal Time; degrees; longitudes of places EAST positive and\n"
        "latitudes north positive. Bodies are numbered 0 Sun, 1 Moon, 2 Mercury ... 9 Pluto, as\n"
        "in body_names. Bad arguments raise skyvane.Error (a ValueError) with the reason.";
    // Static, because the translator below captures nothing and is called long after this function
    // has returned.
    static py::exception<skyvane::Error> error(m, "Error", PyExc_ValueError);
    // Any other exception leaves the lambda by the rethrow, and pybind11 passes it on to the next
    // translator.
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const skyvane::Error& e) {
            error(e.what());
        }
    });
    // Filled in number order, so that a place in each tuple is the number used in the arrays:
    // body_names[b] goes with the last axis of 'longitude', and aspect_codes[k] with a cell of the
    // grid.
    py::list bodies, points, codes;
    for (int b = 0; b < skyvane::body_count; ++b) bodies.append(skyvane::point_name(b));
    for (int p = 0; p < skyvane::point_count; ++p) points.append(skyvane::point_name(p));
    for (int a = 0; a < skyvane::aspect_count; ++a) codes.append(skyvane::aspect_code(a));
    m.attr("body_names") = py::tuple(bodies);
    m.attr("point_names") = py::tuple(points);
    m.attr("aspect_codes") = py::tuple(codes);
    m.attr("min_jd") = skyvane::min_jd;
    m.attr("max_jd") = skyvane::max_jd;
    m.attr("__version__") = skyvane::version();

    // The names are matched to the C++ parameters by order alone, so both lists must change
    // together. After kw_only the place must be given by name, which keeps latitude and longitude
    // from being swapped unnoticed.
    m.def("positions", &positions, py::arg("jd"), py::kw_only(), py::arg("latitude") = 0.0,
          py::arg("longitude") = 0.0, py::arg("speeds") = false,
          "positions(jd, *, latitude=0, longitude=0, speeds=False) -> dict\n\n"
          "The positions at jd: a number or an array of Julian dates (UT). The place is for\n"
          "the angles: degrees, north and EAST positive. For dates of shape S the result holds\n"
          "'longitude', 'latitude', 'retrograde' and with speeds=True 'speed' (degrees per\n"
          "day), of shape S + (10,), bodies in the order of body_names; 'node', 'node_speed',\n"
          "'earth_sun_au', 'ascendant', 'midheaven', 'vertex', 'east_point' (degrees) and\n"
          "'obliquity_rad', 'latitude_rad', 'sidereal_rad' (radians) of shape S; and each\n"
          "body's longitudes under its name ('sun' ... 'pluto'). Latitudes are the Moon's\n"
          "geocentric and the planets' heliocentric, 0 for the Sun. A date that is not a number\n"
          "or outside min_jd to max_jd raises Error.");
    // The wrapper turns the aspect's index into its text code, where aspect_grid leaves the
    // indices for the caller to look up.
    m.def(
        "aspect",
        [](double a, double b, double orb) {
            return skyvane::aspect_code(skyvane::aspect(a, b, orb));
        },
        py::arg("a"), py::arg("b"), py::arg("orb"),
        "aspect(a, b, orb) -> str\n\nThe aspect code ('CJN' ... 'OPP', '---' for none) that\n"
        "longitudes a and b form within orb degrees (0 to 30).");
    m.def("aspect_grid", &aspect_grid, py::arg("jd_a"), py::arg("jd_b"), py::kw_only(),
          py::arg("latitude_a") = 0.0, py::arg("longitude_a") = 0.0, py::arg("latitude_b") = 0.0,
          py::arg("longitude_b") = 0.0, py::arg("sun_orb") = 8.0, py::arg("planet_orb") = 6.0,
          "aspect_grid(jd_a, jd_b, *, latitude_a=0, longitude_a=0, latitude_b=0,\n"
          "            longitude_b=0, sun_orb=8, planet_orb=6) -> numpy.ndarray\n\n"
          "The 15 x 15 aspect grid of chart A's points (rows) against chart B's (columns), in\n"
          "the order of point_names, as indices into aspect_codes (0 for none). sun_orb holds\n"
          "for the Sun and the Moon of either chart and chart B's Vertex and East Point.");
    m.def("sign_of", &skyvane::sign_of, py::arg("longitude"),
          "sign_of(longitude) -> int\n\nThe sign of a longitude: 0 Aries ... 11 Pisces.");
    m.def("sign_code", &skyvane::sign_code, py::arg("sign"),
          "sign_code(sign) -> str\n\nThe sign's two-letter code, 'AR' ... 'PI'.");
}
