// Writing a file the user named, such as a picture: whatever the name stands for.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pc {

// Writes bytes to path and returns an empty string, or why it failed (the system's words, one
// line). What happens depends on what path is:
//  - nothing yet: a new file, made with the umask's mode;
//  - a regular file: replaced at once, under a temporary name beside it renamed into place,
//    keeping its mode and (where the system permits) its owner and group, so that a failure
//    leaves the old file as it was and never a part of the new one;
//  - a symbolic link: the file it leads to is written the same way, and the link stays;
//  - /dev/stdout, /dev/stderr, /dev/fd/N: the program's open descriptor N, as it is;
//  - a device, a FIFO, a socket or a terminal: opened and written straight through;
//  - a folder: an error.
// A signal that ends the program during the write first removes the temporary file.
std::string write_output_file(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace pc
