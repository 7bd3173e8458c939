# Run by cpack on the staged files before it writes the package: strips the programs the way
# Debian's own packaging does, debugging symbols and the compiler's .comment and .note sections
# alike, which CPack's own stripping keeps.
file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*")
if(NOT programs)
  message(FATAL_ERROR "No program staged in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(program ${programs})
  execute_process(COMMAND ${CPACK_SKYVANE_STRIP} --remove-section=.comment --remove-section=.note
                          --strip-unneeded ${program} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Stripping ${program} failed: ${status}")
  endif()
endforeach()
