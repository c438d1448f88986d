# The Debian packages: `cpack -G DEB` (or `cmake --build <dir> --target package`) in the build
# folder writes one .deb per install component, as Debian splits a game:
#   veltrane_<version>_<arch>.deb         the game and the simulator (component game)
#   veltrane-data_<version>_all.deb       the data every architecture shares (component data)
#   veltrane-server_<version>_<arch>.deb  the online service (component server)
# Their dependencies are read off each package's own programs (dpkg-shlibdeps, from dpkg-dev), so
# only the server's depends on libpq.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "veltrane")
set(CPACK_PACKAGE_VENDOR "The Veltrane developers")
set(CPACK_PACKAGE_VERSION ${VELTRANE_VERSION_TEXT})
set(CPACK_PACKAGE_CONTACT "${VELTRANE_MAINTAINER}")
# Each package's description begins with its own synopsis line. (A CPACK_PACKAGE_DESCRIPTION_SUMMARY
# would be put before every one of them.)
set(game_summary "number-placement puzzle: place pieces, merge equal numbers, climb to nine")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VELTRANE_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${VELTRANE_COMPONENTS})
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian's own places for what the install puts under the prefix (cmake/DebianLayout.cmake).
execute_process(COMMAND pkg-config --variable=systemdsystemunitdir systemd
    OUTPUT_VARIABLE VELTRANE_SYSTEMD_UNIT_DIR OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
set(CPACK_VELTRANE_SYSTEMD_UNIT_DIR "${VELTRANE_SYSTEMD_UNIT_DIR}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianGamesDir.cmake)
# The fonts are Debian's own: the data package links to the font packages' files instead of
# carrying copies, and depends on those packages.
set(CPACK_VELTRANE_FONT_LINKS)
set(font_packages)
foreach(font Comfortaa-Bold NotoSans-Regular NotoSans-Bold NotoSansArabic-Regular NotoSansArabic-Bold)
    string(MAKE_C_IDENTIFIER "VELTRANE_FONT_${font}" var)
    if(${var} MATCHES "^/usr/share/fonts/")
        list(APPEND CPACK_VELTRANE_FONT_LINKS "${font}.ttf=${${var}}")
        if(font MATCHES "^Comfortaa")
            list(APPEND font_packages fonts-comfortaa)
        else()
            list(APPEND font_packages fonts-noto-core)
        endif()
    endif()
endforeach()
list(REMOVE_DUPLICATES font_packages)
string(REPLACE ";" ", " font_depends "${font_packages}")

set(about_game
    "Below a square board, three decks each offer a piece of one to four numbered
cells. Every placed cell that touches a resting cell of the same number merges
into it and the neighbour goes up by one, so merges cascade; a cell that
reaches nine scores and flies off. Three difficulties, saved games,
achievements and leaderboards (fully offline by default), nine languages, a
day and a night look, music and sounds, and a colour-blind aid.")

set(CPACK_DEBIAN_GAME_PACKAGE_NAME "veltrane")
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "veltrane-data (= ${VELTRANE_VERSION_TEXT})")
set(CPACK_COMPONENT_GAME_DESCRIPTION "${game_summary}\n${about_game}
.
This package holds the game and veltrane-sim, which plays it headlessly.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME "veltrane-data")
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE "all")
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DATA_PACKAGE_DEPENDS "${font_depends}")
set(CPACK_COMPONENT_DATA_DESCRIPTION "data of the Veltrane number-placement puzzle
${about_game}
.
This package holds the game's texts, music, sounds, film and icons, the same on
every architecture; its fonts are those of Debian's font packages.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME "veltrane-server")
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION "net")
set(CPACK_COMPONENT_SERVER_DESCRIPTION "self-hosted online service for the Veltrane puzzle
The game's online side on a machine of one's own: the JSON tree database its
saved games, leaderboards and achievements sync with, accounts, analytics and
the checking of played games, on SQLite or PostgreSQL. It runs as a systemd
service with a user and a state folder of its own.")
include(CPack)
