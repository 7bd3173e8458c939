# Installation and the Debian package (`cmake --build BUILD --target package`). The package is
# meant to pass lintian without an error or a warning; tests/package checks that it does.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Four packages: the programs (skyvane), the shared library (libskyvane0), its headers and
# build files (libskyvane-dev) and the Python module (python3-skyvane), one install component
# each. What is installed without naming a component belongs to the programs.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME skyvane)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)

# The maintainer field and the changelog's signature. Debian's tools take the packager from
# DEBFULLNAME and DEBEMAIL; a packager without them sets these two.
if(DEFINED ENV{DEBFULLNAME})
  set(maintainer_name "$ENV{DEBFULLNAME}")
else()
  set(maintainer_name "Skyvane authors")
endif()
if(DEFINED ENV{DEBEMAIL})
  set(maintainer_email "$ENV{DEBEMAIL}")
else()
  set(maintainer_email "skyvane-authors@users.noreply.github.com")
endif()
set(SKYVANE_MAINTAINER_NAME "${maintainer_name}" CACHE STRING "Maintainer of the Debian package")
set(SKYVANE_MAINTAINER_EMAIL "${maintainer_email}"
    CACHE STRING "Mail address of the Debian package's maintainer")
if(NOT SKYVANE_MAINTAINER_EMAIL MATCHES "^[^@ <>]+@[^@ <>]+\\.[^@ <>.]+$"
   OR SKYVANE_MAINTAINER_EMAIL MATCHES "@localhost|\\.localdomain$")
  message(FATAL_ERROR "SKYVANE_MAINTAINER_EMAIL '${SKYVANE_MAINTAINER_EMAIL}' is not a mail "
                      "address that reaches someone")
endif()
set(SKYVANE_MAINTAINER "${SKYVANE_MAINTAINER_NAME} <${SKYVANE_MAINTAINER_EMAIL}>")

# The package version is the project version with the Debian revision of the changelog's
# newest entry, so a new upload needs only a new entry there.
file(STRINGS ${packaging_dir}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^${PROJECT_NAME} \\(([^()]+)-([0-9A-Za-z.+~]+)\\) ")
  message(FATAL_ERROR "packaging/changelog: no 'skyvane (VERSION-REVISION)' entry on top")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog's newest entry is for ${CMAKE_MATCH_1}, the project "
                      "is ${PROJECT_VERSION}: add an entry for this version")
endif()
set(SKYVANE_DEBIAN_REVISION ${CMAKE_MATCH_2})

# Manual pages and the changelog go in compressed as Debian wants them: gzip -9, without the
# file name and time stamp, so that every build gives the same bytes.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
configure_file(${packaging_dir}/changelog ${packaging_out}/changelog.Debian @ONLY)
set(compressed ${packaging_out}/changelog.Debian.gz)
add_custom_command(
  OUTPUT ${packaging_out}/changelog.Debian.gz
  COMMAND ${GZIP_EXECUTABLE} -9 -n -f -k ${packaging_out}/changelog.Debian
  DEPENDS ${packaging_out}/changelog.Debian
  COMMENT "Compressing the Debian changelog")
set(programs skyvane skyvane-ephem)
foreach(prog ${programs})
  set(page ${PROJECT_SOURCE_DIR}/man/${prog}.1)
  if(EXISTS ${page})
    # The page names its release in its title line; like the changelog, it must name this one.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
    file(STRINGS ${page} title REGEX "^\\.TH " LIMIT_COUNT 1)
    if(NOT title MATCHES "\"Skyvane ${PROJECT_VERSION}\"")
      message(FATAL_ERROR "man/${prog}.1 is not the page of release ${PROJECT_VERSION}: its "
                          "title line is '${title}'")
    endif()
    add_custom_command(
      OUTPUT ${packaging_out}/man/${prog}.1.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}/man
      COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${page} > ${packaging_out}/man/${prog}.1.gz
      DEPENDS ${page}
      COMMENT "Compressing the manual page ${prog}.1")
    list(APPEND compressed ${packaging_out}/man/${prog}.1.gz)
    install(FILES ${packaging_out}/man/${prog}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
add_custom_target(skyvane_compressed_docs ALL DEPENDS ${compressed})

foreach(prog ${programs})
  if(TARGET ${prog})
    install(TARGETS ${prog} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/completions/${prog}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${packaging_dir}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The library: libskyvane.so.0 in libskyvane0; the link, the headers, skyvane.pc and the CMake
# package (find_package(Skyvane)) in libskyvane-dev. The .pc file finds its prefix from where
# it lies, so that an installation anywhere is usable.
# Debian puts libraries, their .pc files and CMake packages in the multiarch folder, wherever
# the prefix.
set(skyvane_libdir ${CMAKE_INSTALL_LIBDIR})
if(skyvane_libdir STREQUAL "lib" AND CMAKE_LIBRARY_ARCHITECTURE)
  set(skyvane_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE})
endif()
install(TARGETS skyvane_shared EXPORT SkyvaneTargets
        LIBRARY DESTINATION ${skyvane_libdir} COMPONENT libskyvane0
                NAMELINK_COMPONENT libskyvane-dev)
install(FILES ${PROJECT_SOURCE_DIR}/include/skyvane/skyvane.h
              ${PROJECT_SOURCE_DIR}/include/skyvane/skyvane.hpp
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/skyvane COMPONENT libskyvane-dev)
file(RELATIVE_PATH pc_to_prefix /${skyvane_libdir}/pkgconfig /)
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
configure_file(${packaging_dir}/skyvane.pc.in ${packaging_out}/skyvane.pc @ONLY)
install(FILES ${packaging_out}/skyvane.pc DESTINATION ${skyvane_libdir}/pkgconfig
        COMPONENT libskyvane-dev)
set(cmake_package_dir ${skyvane_libdir}/cmake/Skyvane)
install(EXPORT SkyvaneTargets NAMESPACE Skyvane:: DESTINATION ${cmake_package_dir}
        COMPONENT libskyvane-dev)
configure_package_config_file(${packaging_dir}/SkyvaneConfig.cmake.in
                              ${packaging_out}/SkyvaneConfig.cmake
                              INSTALL_DESTINATION ${cmake_package_dir})
write_basic_package_version_file(${packaging_out}/SkyvaneConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${packaging_out}/SkyvaneConfig.cmake ${packaging_out}/SkyvaneConfigVersion.cmake
        DESTINATION ${cmake_package_dir} COMPONENT libskyvane-dev)
install(FILES ${PROJECT_SOURCE_DIR}/docs/library.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libskyvane-dev
        COMPONENT libskyvane-dev)
set(skyvane_packages skyvane libskyvane0 libskyvane-dev)
if(TARGET skyvane_python)
  install(TARGETS skyvane_python LIBRARY DESTINATION lib/python3/dist-packages
          COMPONENT python3-skyvane)
  list(APPEND skyvane_packages python3-skyvane)
endif()

# What only the Debian packages hold: each its copyright and changelog, and the lintian
# override of the tag that asks a package's first revision to close the bug announcing it to
# Debian (these packages are not uploaded to Debian, so there is no such bug). Only cpack,
# which installs one component at a time, installs these.
foreach(package ${skyvane_packages})
  if(NOT package STREQUAL skyvane)
    install(FILES ${packaging_dir}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
            COMPONENT ${package} EXCLUDE_FROM_ALL)
  endif()
  install(FILES ${packaging_out}/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${package} EXCLUDE_FROM_ALL)
  file(WRITE ${packaging_out}/overrides/${package} "${package}: initial-upload-closes-no-bugs\n")
  install(FILES ${packaging_out}/overrides/${package}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT ${package}
          EXCLUDE_FROM_ALL)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${skyvane_packages})
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_CONTACT "${SKYVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SKYVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SKYVANE_DEBIAN_REVISION})
# Each package's synopsis is the first line of its own description (a summary for all of them
# would come before each).
set(skyvane_summary "Interactive astrology ephemeris for the terminal")
file(READ ${packaging_dir}/description.txt skyvane_description)
string(STRIP "${skyvane_description}" skyvane_description)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${packaging_dir}/description.txt)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Let dpkg-shlibdeps find the run-time libraries (ncursesw, libpng, the zone library, the C++ runtime) by itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time: the zone files, and the towns of --place.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tzdata, libtimezonemap-data")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_SKYVANE_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${packaging_dir}/strip.cmake)

# Each package's name, section, description and dependencies. The library's description is
# written once here and shared by its three packages.
set(version_revision ${PROJECT_VERSION}-${SKYVANE_DEBIAN_REVISION})
set(library_text
    "The engine of Skyvane as a library: the positions of the Sun, the Moon,\n"
    "the planets Mercury to Pluto and the Moon's node for Julian dates, with\n"
    "their speeds, the chart angles, the aspect grid of two charts and the\n"
    "signs. Every call is safe from any number of threads at once.")
string(JOIN "" library_text ${library_text})
set(CPACK_DEBIAN_SKYVANE_PACKAGE_NAME skyvane)
set(CPACK_DEBIAN_SKYVANE_PACKAGE_SECTION science)
set(CPACK_DEBIAN_SKYVANE_DESCRIPTION "${skyvane_summary}\n${skyvane_description}")
set(CPACK_DEBIAN_LIBSKYVANE0_PACKAGE_NAME libskyvane0)
set(CPACK_DEBIAN_LIBSKYVANE0_PACKAGE_SECTION libs)
# CPack's own shlibs file comes with ldconfig calls in maintainer scripts, which Debian has
# replaced by a trigger: the library's package gets the shlibs file and the trigger from here,
# and its dependencies from dpkg-shlibdeps run when cpack runs (packaging/project.cmake).
set(CPACK_DEBIAN_LIBSKYVANE0_PACKAGE_SHLIBDEPS OFF)
file(WRITE ${packaging_out}/libskyvane0/shlibs
     "libskyvane 0 libskyvane0 (>= ${PROJECT_VERSION})\n")
file(WRITE ${packaging_out}/libskyvane0/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_LIBSKYVANE0_PACKAGE_CONTROL_EXTRA ${packaging_out}/libskyvane0/shlibs
                                                   ${packaging_out}/libskyvane0/triggers)
set(CPACK_DEBIAN_LIBSKYVANE0_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_SKYVANE_LIBRARY_FILE ${PROJECT_BINARY_DIR}/src/lib/libskyvane.so.${PROJECT_VERSION})
set(CPACK_PROJECT_CONFIG_FILE ${packaging_dir}/project.cmake)
set(CPACK_DEBIAN_LIBSKYVANE0_DESCRIPTION
    "Astrology ephemeris library\n${library_text}\n\nThis package holds the shared library.")
set(CPACK_DEBIAN_LIBSKYVANE-DEV_PACKAGE_NAME libskyvane-dev)
set(CPACK_DEBIAN_LIBSKYVANE-DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_LIBSKYVANE-DEV_PACKAGE_DEPENDS "libskyvane0 (= ${version_revision})")
set(CPACK_DEBIAN_LIBSKYVANE-DEV_DESCRIPTION
    "Astrology ephemeris library (development files)\n${library_text}\n\nThis package holds "
    "the C and C++ headers, the pkg-config file and the\nCMake package.")
set(CPACK_DEBIAN_PYTHON3-SKYVANE_PACKAGE_NAME python3-skyvane)
set(CPACK_DEBIAN_PYTHON3-SKYVANE_PACKAGE_SECTION python)
if(TARGET skyvane_python)
  execute_process(COMMAND ${SKYVANE_PYTHON} -c "import sys; print('%d.%d' % sys.version_info[:2])"
                  OUTPUT_VARIABLE python_version OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE "^([0-9]+)\\.([0-9]+)$" "\\1" python_major "${python_version}")
  string(REGEX REPLACE "^([0-9]+)\\.([0-9]+)$" "\\2" python_minor "${python_version}")
  math(EXPR python_next "${python_minor} + 1")
  set(CPACK_DEBIAN_PYTHON3-SKYVANE_PACKAGE_DEPENDS
      "python3 (>= ${python_version}), python3 (<< ${python_major}.${python_next}), python3-numpy")
endif()
set(CPACK_DEBIAN_PYTHON3-SKYVANE_DESCRIPTION
    "Astrology ephemeris library (Python 3 module)\n${library_text}\n\nThis package holds "
    "the module skyvane, which takes and gives numpy arrays.")
include(CPack)
