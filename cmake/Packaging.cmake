# Installation and the Debian package (`cmake --build BUILD --target package`). The package is
# meant to pass lintian without an error or a warning; tests/package checks that it does.
include(GNUInstallDirs)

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
# What only the Debian package holds: its changelog, and the lintian override of the tag that
# asks a package's first revision to close the bug announcing it to Debian (this package is not
# uploaded to Debian, so there is no such bug). cpack installs this component beside the rest.
install(FILES ${packaging_out}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${packaging_dir}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${PROJECT_NAME}
        COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/"
                                 "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_CONTACT "${SKYVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SKYVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SKYVANE_DEBIAN_REVISION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Interactive astrology ephemeris for the terminal")
file(READ ${packaging_dir}/description.txt CPACK_PACKAGE_DESCRIPTION)
string(STRIP "${CPACK_PACKAGE_DESCRIPTION}" CPACK_PACKAGE_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${packaging_dir}/description.txt)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Let dpkg-shlibdeps find the run-time libraries (ncursesw, libpng, the zone library, the C++ runtime) by itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time: the zone files, and the towns of --place.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tzdata, libtimezonemap-data")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_SKYVANE_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${packaging_dir}/strip.cmake)
include(CPack)
