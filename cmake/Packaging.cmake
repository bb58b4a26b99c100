# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: cpack -G DEB (from the build tree) writes
# tessaret_<version>_<arch>.deb, its dependencies found by dpkg-shlibdeps.
include(GNUInstallDirs)

set(tessaret_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tessaret)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright ${packaging_out}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${packaging_out}/changelog @ONLY)
# Debian keeps changelogs compressed, reproducibly (no name, no time stamp).
find_program(GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${packaging_out}/changelog.gz
  COMMAND ${GZIP} -9 -n -f -k ${packaging_out}/changelog
  DEPENDS ${packaging_out}/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${packaging_out}/changelog.gz)
install(FILES ${packaging_out}/copyright ${packaging_out}/changelog.gz
        DESTINATION ${tessaret_doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaret)
set(CPACK_PACKAGE_VENDOR "The Tessaret developers")
set(CPACK_PACKAGE_CONTACT "${TESSARET_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TESSARET_PROJECT_URL}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TESSARET_MAINTAINER}")
# The desktop needs a window system's platform plugin (the offscreen one, which
# draws the PDF report, comes with Qt's GUI library).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# libzip and the NetCDF library are opened at run time, out of dpkg-shlibdeps' sight:
# the packages that hold them are named here.
foreach(file IN ITEMS ${TESSARET_LIBZIP_FILE} ${TESSARET_NETCDF_FILE})
  execute_process(COMMAND dpkg-query -S ${file} OUTPUT_VARIABLE owner RESULT_VARIABLE status
                  ERROR_QUIET)
  if(status EQUAL 0 AND owner MATCHES "^([^:, ]+)")
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${CMAKE_MATCH_1}")
  endif()
endforeach()
# Fonts for the text of the PDF report.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "weights for ensemble forecasts from historical weather")
# The long description; cpack indents it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tessaret is a tool for forecasters who run ensemble forecasts from historical
weather: every historical year, started at the forecast's day and month, is
one member of the ensemble. It turns probabilistic climate outlooks and the
forecaster's own probability statements into one weight per historical year,
so that the weighted ensemble agrees with the outlooks.

The package holds the desktop program tessaret and the command line tool
tessaret-cli, with an example study built from station records of Met
Eireann (CC BY 4.0).")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
