// Running the batch tool in-process from the tests, and the small list helpers they share.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace clitest {

struct Result {
    int status;
    std::string out, err;
};

// The tool with these arguments (the program name is added) and this standard input.
inline Result run_tool(const std::vector<std::string>& args, const std::string& input = "") {
    std::vector<const char*> argv{"skyvane-ephem"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = cli::run(static_cast<int>(argv.size()), argv.data(), in, out, err);
    return {status, out.str(), err.str()};
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream s(text);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    return lines;
}

// base followed by more.
inline std::vector<std::string> with(std::vector<std::string> base,
                                     const std::vector<std::string>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

}  // namespace clitest
