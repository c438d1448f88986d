# What `cmake --install` puts where (GNU install dirs):
#   bin/veltrane, bin/veltrane-sim, bin/veltrane-server (when built)
#   share/veltrane/               text table, fonts, music and sounds, video (the build's assets folder)
#   share/applications/           the desktop entry
#   share/icons/hicolor/          the icon, scalable and in the usual sizes
#   share/metainfo/               the AppStream description
#   share/man/man6, man8          the manual pages
#   share/doc/veltrane/           README, architecture notes, copyright
# The game finds its data from its own folder (../share/veltrane), so the tree may be unpacked
# anywhere.

set(dist ${PROJECT_SOURCE_DIR}/dist)
set(generated ${CMAKE_BINARY_DIR}/dist)
# The date of this version's release, shown in the man pages, the metainfo's release notes and
# the changelog (there in the mail date form).
set(VELTRANE_RELEASE_DATE "2026-12-23")

foreach(program veltrane veltrane-sim veltrane-server)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()

# Everything the build gathers in its assets folder ships: fonts, the text table, the generated
# audio and whatever else the generators add there.
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${VELTRANE_INSTALL_DATA_DIR})

configure_file(${dist}/veltrane.desktop.in ${generated}/${VELTRANE_APP_ID}.desktop @ONLY)
configure_file(${dist}/veltrane.metainfo.xml.in ${generated}/${VELTRANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${VELTRANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${VELTRANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(DEFINED VELTRANE_ICON_DIR)
    install(DIRECTORY ${VELTRANE_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()

# Manual pages, compressed as Debian installs them (gzip -9n: no name or time inside, so the
# package is reproducible).
find_program(VELTRANE_GZIP gzip REQUIRED)
set(man_outputs)
foreach(page veltrane.6 veltrane-sim.6 veltrane-server.8)
    configure_file(${dist}/man/${page}.in ${generated}/man/${page} @ONLY)
    add_custom_command(
        OUTPUT ${generated}/man/${page}.gz
        COMMAND ${VELTRANE_GZIP} -9nc ${generated}/man/${page} > ${generated}/man/${page}.gz
        DEPENDS ${generated}/man/${page}
        VERBATIM)
    list(APPEND man_outputs ${generated}/man/${page}.gz)
    string(REGEX REPLACE ".*\\." "" section ${page})
    if(NOT page STREQUAL "veltrane-server.8" OR TARGET veltrane-server)
        install(FILES ${generated}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
    endif()
endforeach()
add_custom_target(veltrane_man_pages ALL DEPENDS ${man_outputs})

# The release notes as a Debian changelog, compressed like the manual pages.
set(VELTRANE_RELEASE_DATE_RFC2822 "Wed, 23 Dec 2026 12:00:00 +0000")
configure_file(${dist}/changelog.in ${generated}/changelog @ONLY)
add_custom_command(
    OUTPUT ${generated}/changelog.gz
    COMMAND ${VELTRANE_GZIP} -9nc ${generated}/changelog > ${generated}/changelog.gz
    DEPENDS ${generated}/changelog
    VERBATIM)
add_custom_target(veltrane_changelog ALL DEPENDS ${generated}/changelog.gz)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/ARCHITECTURE.md ${dist}/copyright
    ${generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The fonts ship with their Debian copyright files.
foreach(fonts fonts-comfortaa fonts-noto-core)
    if(EXISTS /usr/share/doc/${fonts}/copyright)
        install(FILES /usr/share/doc/${fonts}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright.${fonts})
    endif()
endforeach()
