# The Debian package: `cpack -G DEB` (or `cmake --build <dir> --target package`) in the build
# folder writes veltrane_<version>_<arch>.deb from the install rules. Its dependencies are read
# off the programs' shared libraries (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "veltrane")
set(CPACK_PACKAGE_VENDOR "The Veltrane developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VELTRANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number-placement puzzle: place pieces, merge equal numbers, climb to nine")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VELTRANE_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianGamesDir.cmake)
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Below a square board, three decks each offer a piece of one to four numbered
cells. Every placed cell that touches a resting cell of the same number merges
into it and the neighbour goes up by one, so merges cascade; a cell that
reaches nine scores and flies off. Three difficulties, saved games,
achievements and leaderboards (fully offline by default), nine languages, a
day and a night look, music and sounds, and a colour-blind aid.")
include(CPack)
