# SPDX-License-Identifier: GPL-3.0-or-later
# The generated texts a distribution reads about the program: the AppStream
# metadata, the copyright file, changelog.gz and the manual page. What only a
# publisher knows comes from the cache variables of Release.cmake.

include(${CMAKE_CURRENT_LIST_DIR}/Release.cmake)

function(vadozoz_xml_text out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
set(links "")
if(VADOZOZ_HOMEPAGE)
  vadozoz_xml_text(url "${VADOZOZ_HOMEPAGE}")
  string(APPEND links "  <url type=\"homepage\">${url}</url>\n")
endif()
if(VADOZOZ_SCREENSHOT_URL)
  vadozoz_xml_text(url "${VADOZOZ_SCREENSHOT_URL}")
  string(APPEND links "  <screenshots>\n    <screenshot type=\"default\">\n"
                      "      <caption>La finestra principale di Vadozoz</caption>\n"
                      "      <image type=\"source\">${url}</image>\n"
                      "    </screenshot>\n  </screenshots>\n")
endif()
string(REGEX REPLACE "\n$" "" VADOZOZ_METAINFO_LINKS "${links}")
set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/org.vadozoz.Vadozoz.metainfo.xml)
configure_file(org.vadozoz.Vadozoz.metainfo.xml.in ${metainfo} @ONLY)

# The Source field ends the header paragraph with its own line end.
set(VADOZOZ_COPYRIGHT_SOURCE "")
if(VADOZOZ_HOMEPAGE)
  set(VADOZOZ_COPYRIGHT_SOURCE "Source: ${VADOZOZ_HOMEPAGE}\n")
endif()
configure_file(copyright.in ${CMAKE_CURRENT_BINARY_DIR}/copyright @ONLY)

# gzip -9n: best compression and no time stamp, as Debian asks. The
# maintainer signs the changelog; the file below changes only with it.
file(CONFIGURE OUTPUT maintainer.txt CONTENT "${VADOZOZ_MAINTAINER}\n")
add_custom_command(OUTPUT changelog.gz
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/debian-changelog.sh ${PROJECT_SOURCE_DIR}/CHANGELOG.md
          vadozoz ${VADOZOZ_MAINTAINER} ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md debian-changelog.sh
          ${CMAKE_CURRENT_BINARY_DIR}/maintainer.txt
  VERBATIM)
add_custom_command(OUTPUT vadozoz.1.gz
  COMMAND sh -c "gzip -9n -c \"$1\" >\"$2\"" sh
          ${PROJECT_SOURCE_DIR}/docs/vadozoz.1 ${CMAKE_CURRENT_BINARY_DIR}/vadozoz.1.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/vadozoz.1
  VERBATIM)
add_custom_target(vadozoz_docs ALL DEPENDS
  ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/vadozoz.1.gz)
