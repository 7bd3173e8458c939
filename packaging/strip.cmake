# Run by cpack on the staged files before it writes the packages: strips the programs, the
# shared library and the Python module the way Debian's own packaging does, debugging symbols
# and the compiler's .comment and .note sections alike, which CPack's own stripping keeps.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
set(binaries)
foreach(file ${staged})
  if(IS_SYMLINK ${file})
    continue()
  endif()
  if(file MATCHES "/bin/[^/]+$" OR file MATCHES "\\.so(\\.[0-9]+)*$")
    list(APPEND binaries ${file})
  endif()
endforeach()
if(NOT binaries)
  message(FATAL_ERROR "No program or library staged in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(binary ${binaries})
  execute_process(COMMAND ${CPACK_SKYVANE_STRIP} --remove-section=.comment --remove-section=.note
                          --strip-unneeded ${binary} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Stripping ${binary} failed: ${status}")
  endif()
endforeach()
