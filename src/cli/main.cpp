/*
 * Wraps descriptors 0 and 1 in stream buffers and hands everything to cli::run.
 */
#include <iostream>

#include "cli/cli.h"
#include "cli/output.h"

int main(int argc, char** argv) {
    cli::hold_standard_fds();
    cli::FdInBuf in_buf(0);
    cli::FdOutBuf out_buf(1);
    std::istream in(&in_buf);
    std::ostream out(&out_buf);
    return cli::run(argc, argv, in, out, std::cerr);
}
