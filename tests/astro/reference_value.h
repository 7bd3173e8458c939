// Comparing with a reference value as written: within half a unit of its last digit.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

namespace astro_test {

// Half a unit of the last digit of a decimal text such as "280.37794" or "-3.02142".
inline double half_unit(std::string_view reference) {
    const auto dot = reference.find('.');
    const int decimals =
        dot == std::string_view::npos ? 0 : static_cast<int>(reference.size() - dot - 1);
    return 0.5 * std::pow(10.0, -decimals);
}

inline ::testing::AssertionResult matches_reference(const char* expr, const char*, double actual,
                                                    std::string_view reference) {
    const double expected = std::stod(std::string(reference));
    const double tol = half_unit(reference);
    if (std::isfinite(actual) && std::abs(actual - expected) <= tol) {
        return ::testing::AssertionSuccess();
    }
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.12f", actual);
    return ::testing::AssertionFailure() << expr << " = " << buf << ", the reference value is "
                                         << reference << " (tolerance " << tol << ")";
}

}  // namespace astro_test

#define EXPECT_REFERENCE(actual, reference) \
    EXPECT_PRED_FORMAT2(::astro_test::matches_reference, actual, reference)
