# What `cmake --install` puts under the prefix, and the Debian package CPack
# makes of it:
#   bin/                             ondri, ondri-chat, ondri-check (those built)
#   share/ondri/                     the shipped knowledge, LOG.data never
#   share/applications/ondri.desktop the desktop entry
#   share/icons/hicolor/*/apps/      the icon
#   share/doc/ondri/, share/man/man1/ copyright, changelog, manual pages
# No DATA folder goes beside the programs: under a system prefix it would
# belong to root. The programs find share/ondri as <exe dir>/../share/ondri
# and make each user's own folder from it.
include(GNUInstallDirs)

if(NOT CMAKE_INSTALL_BINDIR STREQUAL "bin" OR
   NOT CMAKE_INSTALL_DATADIR STREQUAL "share")
  message(WARNING "The installed programs look for their knowledge in "
                  "<exe dir>/../share/ondri; CMAKE_INSTALL_BINDIR "
                  "(${CMAKE_INSTALL_BINDIR}) and CMAKE_INSTALL_DATADIR "
                  "(${CMAKE_INSTALL_DATADIR}) do not give that layout.")
endif()

# The programs of this build that are installed, for tests/install too.
set(ONDRI_INSTALLED_PROGRAMS)
foreach(program ondri ondri-chat ondri-check)
  if(TARGET ${program})
    list(APPEND ONDRI_INSTALLED_PROGRAMS ${program})
  endif()
endforeach()
install(TARGETS ${ONDRI_INSTALLED_PROGRAMS}
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

# The nine knowledge files by name, so nothing else in data/ (a LOG.data
# left by a test run, an editor's backup) is ever shipped.
set(ONDRI_KNOWLEDGE_FILES
  BRN.data JNT.data CNV.data CAS.data PN1.data PN2.data PNF.data SPC.data
  STR.data)
list(TRANSFORM ONDRI_KNOWLEDGE_FILES PREPEND "${ONDRI_DATA_SOURCE}/"
     OUTPUT_VARIABLE ondri_knowledge_paths)
install(FILES ${ondri_knowledge_paths}
        DESTINATION "${CMAKE_INSTALL_DATADIR}/ondri")

if(TARGET ondri)
  install(FILES "${CMAKE_SOURCE_DIR}/assets/ondri.desktop"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  install(FILES "${CMAKE_SOURCE_DIR}/assets/icon.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps"
          RENAME ondri.png)
  # The skin's double-size icon serves dense screens and large launchers.
  install(FILES "${CMAKE_SOURCE_DIR}/assets/icon@2x.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps"
          RENAME ondri.png)
  # Larger icons as assets/icon-<N>.png, a scalable one as assets/icon.svg,
  # when the artwork has them.
  file(GLOB ondri_sized_icons "${CMAKE_SOURCE_DIR}/assets/icon-*.png")
  foreach(icon IN LISTS ondri_sized_icons)
    get_filename_component(name "${icon}" NAME_WE)
    string(REGEX REPLACE "^icon-" "" size "${name}")
    if(size MATCHES "^[0-9]+$")
      install(FILES "${icon}"
              DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
              RENAME ondri.png)
    endif()
  endforeach()
  if(EXISTS "${CMAKE_SOURCE_DIR}/assets/icon.svg")
    install(FILES "${CMAKE_SOURCE_DIR}/assets/icon.svg"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
            RENAME ondri.svg)
  endif()
endif()

set(ONDRI_PACKAGE_MAINTAINER "Ondri developers <ondri@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

# The documentation a Debian package carries: the copyright file, the
# changelog and a manual page for each installed program, compressed as
# Debian wants them (gzip -9n: no name or time stamp inside).
#   share/doc/ondri/copyright, share/doc/ondri/changelog.gz
#   share/man/man1/<program>.1.gz
find_program(ONDRI_GZIP gzip REQUIRED)
set(ondri_doc_build "${CMAKE_BINARY_DIR}/packaging")
configure_file("${CMAKE_SOURCE_DIR}/packaging/changelog"
               "${ondri_doc_build}/changelog" @ONLY)
set(ondri_compressed "${ondri_doc_build}/changelog.gz")
add_custom_command(OUTPUT "${ondri_doc_build}/changelog.gz"
  COMMAND sh -c "'${ONDRI_GZIP}' -9n -c changelog > changelog.gz"
  WORKING_DIRECTORY "${ondri_doc_build}"
  DEPENDS "${ondri_doc_build}/changelog"
  VERBATIM)
foreach(program IN LISTS ONDRI_INSTALLED_PROGRAMS)
  set(page "${CMAKE_SOURCE_DIR}/packaging/man/${program}.1")
  add_custom_command(OUTPUT "${ondri_doc_build}/${program}.1.gz"
    COMMAND sh -c "'${ONDRI_GZIP}' -9n -c '${page}' > '${program}.1.gz'"
    WORKING_DIRECTORY "${ondri_doc_build}"
    DEPENDS "${page}"
    VERBATIM)
  list(APPEND ondri_compressed "${ondri_doc_build}/${program}.1.gz")
  install(FILES "${ondri_doc_build}/${program}.1.gz"
          DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endforeach()
add_custom_target(ondri_docs ALL DEPENDS ${ondri_compressed})
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright"
              "${ondri_doc_build}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/ondri")

# The Debian package: `cpack -G DEB` in a build folder (or `cpack --preset
# deb` after the release preset's build) writes ondri_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ondri)
set(CPACK_PACKAGE_VENDOR "Ondri developers")
set(CPACK_PACKAGE_CONTACT "${ONDRI_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small rule-based desktop chat companion")
# One string (several arguments to set() would make a list of them).
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Ondri is a small desktop chat companion for one user. You type a\n"
    "sentence, and Ondri answers in writing, typed out character by\n"
    "character. It can ask a question and read your next sentence as the\n"
    "answer, remembers named facts (your name among them) from one run to\n"
    "the next, speaks up by itself when you stay idle, and logs the\n"
    "conversation.\n"
    "\n"
    "Its knowledge lives in plain text files: the installed ones in\n"
    "/usr/share/ondri, and each user's own copy, made on the first run,\n"
    "in ~/.local/share/ondri. The package holds the desktop program,\n"
    "ondri, the console front end, ondri-chat, and ondri-check, which\n"
    "checks the knowledge files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Control files with the permissions dpkg and lintian expect.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ONDRI_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages come from dpkg-shlibdeps (in dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET ondri)
  # The skin's font, Tahoma; without it the windows fall back to DejaVu Sans.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine")
endif()
include(CPack)
