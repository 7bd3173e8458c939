# Read by cpack before it writes the packages: the shared library's run-time dependencies, as
# dpkg-shlibdeps finds them, for libskyvane0 (whose shlibs file CPack does not write).
if(CPACK_GENERATOR STREQUAL "DEB" AND EXISTS "${CPACK_SKYVANE_LIBRARY_FILE}")
  set(work "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
  file(MAKE_DIRECTORY "${work}/debian")
  file(WRITE "${work}/debian/control" "")
  execute_process(COMMAND dpkg-shlibdeps -O "${CPACK_SKYVANE_LIBRARY_FILE}"
                  WORKING_DIRECTORY "${work}" OUTPUT_VARIABLE found
                  RESULT_VARIABLE status ERROR_VARIABLE complaint)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-shlibdeps failed on ${CPACK_SKYVANE_LIBRARY_FILE}: ${complaint}")
  endif()
  string(REGEX REPLACE "^shlibs:Depends=" "" found "${found}")
  string(STRIP "${found}" CPACK_DEBIAN_LIBSKYVANE0_PACKAGE_DEPENDS)
endif()
