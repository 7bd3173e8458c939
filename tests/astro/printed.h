// Comparing with a value as the spec prints it: within half a unit of its last printed digit.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

namespace astro_test {

// Half a unit of the last digit of a decimal text such as "280.37794" or "-3.02142".
inline double half_unit(std::string_view printed) {
    const auto dot = printed.find('.');
    const int decimals = dot == std::string_view::npos ? 0 : static_cast<int>(printed.size() - dot - 1);
    return 0.5 * std::pow(10.0, -decimals);
}

inline ::testing::AssertionResult matches_printed(const char* expr, const char*, double actual,
                                                  std::string_view printed) {
    const double expected = std::stod(std::string(printed));
    const double tol = half_unit(printed);
    if (std::isfinite(actual) && std::abs(actual - expected) <= tol) {
        return ::testing::AssertionSuccess();
    }
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.12f", actual);
    return ::testing::AssertionFailure() << expr << " = " << buf << ", the spec prints " << printed
                                         << " (tolerance " << tol << ")";
}

}  // namespace astro_test

#define EXPECT_PRINTED(actual, printed) \
    EXPECT_PRED_FORMAT2(::astro_test::matches_printed, actual, printed)
