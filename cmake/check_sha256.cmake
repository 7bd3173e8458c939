# cmake -DFILE=path -DSHA256=hex -P check_sha256.cmake: stops the build when a source file the
# build converts is not the one its checksum was recorded for.
file(SHA256 "${FILE}" actual)
if(NOT actual STREQUAL SHA256)
  message(FATAL_ERROR "${FILE} has changed (SHA-256 ${actual}, expected ${SHA256}): check the "
                      "converted output and the pictures in docs/, then record the new checksum")
endif()
