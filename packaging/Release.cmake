# SPDX-License-Identifier: GPL-3.0-or-later
# What every package of the program says about its publisher and release:
# the Debian package (Metadata.cmake, Packaging.cmake) and the Windows
# setup and zip (windows/CMakeLists.txt) read the same variables.

# What only a publisher knows; an empty one leaves its field out.
set(VADOZOZ_HOMEPAGE "" CACHE STRING
    "Home page of the project, for the package, the AppStream metadata and the copyright file (empty: none)")
set(VADOZOZ_SCREENSHOT_URL "" CACHE STRING
    "Address of a picture of the window, for software centres (empty: none)")
# A Debian package must name a maintainer with a mail address. One under
# .invalid (RFC 2606) can never reach anyone, so the default sends no
# stranger this package's mail.
set(VADOZOZ_MAINTAINER "Vadozoz local build <nobody@vadozoz.invalid>" CACHE STRING
    "Maintainer of the Debian package and publisher of the Windows setup, as \"Name <address>\"")

# The newest release in CHANGELOG.md dates the AppStream release and must
# be the version in the top CMakeLists.txt, which the packages carry.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md newest REGEX "^## " LIMIT_COUNT 1)
if(NOT newest MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
  message(FATAL_ERROR "CHANGELOG.md: the newest release heading is not \"## VERSION (YYYY-MM-DD)\": ${newest}")
endif()
set(VADOZOZ_RELEASE_VERSION ${CMAKE_MATCH_1})
set(VADOZOZ_RELEASE_DATE ${CMAKE_MATCH_2})
if(NOT VADOZOZ_RELEASE_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's newest release is ${VADOZOZ_RELEASE_VERSION}, "
                      "the version in CMakeLists.txt ${PROJECT_VERSION}")
endif()
