# What `cmake --install` puts where (GNU install dirs), by component (one Debian package each):
#   game    bin/veltrane (the launcher) and the game program it starts (lib/veltrane/), the
#           film and network modules (lib/veltrane/modules/), bin/veltrane-sim, the desktop
#           entry, the metainfo, man6 pages
#   data    share/veltrane/ (text table, fonts, music and sounds, video: the build's assets
#           folder) and share/icons/hicolor/, the same on every architecture
#   server  sbin/veltrane-server, its systemd unit (lib/systemd/system), its man8 page
# Each component has its share/doc/<package>/ with the copyright and the changelog.
# The game finds its data from its own folder (../share/veltrane), so the tree may be unpacked
# anywhere.

set(dist ${PROJECT_SOURCE_DIR}/dist)
set(generated ${CMAKE_BINARY_DIR}/dist)
# The date of this version's release, shown in the man pages, the metainfo's release notes and
# the changelog (there in the mail date form).
set(VELTRANE_RELEASE_DATE "2026-12-23")

# The packages' names of the components (cmake/Package.cmake).
set(VELTRANE_PACKAGE_game veltrane)
set(VELTRANE_PACKAGE_data veltrane-data)
set(VELTRANE_PACKAGE_server veltrane-server)
set(VELTRANE_COMPONENTS game data)

foreach(program veltrane veltrane-sim)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
    endif()
endforeach()
# The game program that bin/veltrane starts, with the game's private files.
if(TARGET veltrane_game)
    install(TARGETS veltrane_game RUNTIME DESTINATION ${CMAKE_INSTALL_LIBDIR}/veltrane COMPONENT game)
endif()
# The server is a system service: sbin, and its unit where systemd looks for the vendor's units.
if(TARGET veltrane-server)
    list(APPEND VELTRANE_COMPONENTS server)
    install(TARGETS veltrane-server RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR} COMPONENT server)
    install(FILES ${PROJECT_SOURCE_DIR}/server/veltrane-server.service DESTINATION lib/systemd/system
        COMPONENT server)
endif()

# Everything the build gathers in its assets folder ships: fonts, the text table, the generated
# audio and whatever else the generators add there.
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${VELTRANE_INSTALL_DATA_DIR} COMPONENT data)

configure_file(${dist}/veltrane.desktop.in ${generated}/${VELTRANE_APP_ID}.desktop @ONLY)
configure_file(${dist}/veltrane.metainfo.xml.in ${generated}/${VELTRANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${VELTRANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    COMPONENT game)
install(FILES ${generated}/${VELTRANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
    COMPONENT game)
if(DEFINED VELTRANE_ICON_DIR)
    install(DIRECTORY ${VELTRANE_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor COMPONENT data)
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
    if(page STREQUAL "veltrane-server.8")
        if(TARGET veltrane-server)
            install(FILES ${generated}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section}
                COMPONENT server)
        endif()
    else()
        install(FILES ${generated}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT game)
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

# Every package carries the copyright and the changelog in its own documents folder; the game's
# also the README and the architecture notes.
foreach(component ${VELTRANE_COMPONENTS})
    set(docdir ${CMAKE_INSTALL_DATADIR}/doc/${VELTRANE_PACKAGE_${component}})
    install(FILES ${dist}/copyright ${generated}/changelog.gz DESTINATION ${docdir} COMPONENT ${component})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/ARCHITECTURE.md
    ${PROJECT_SOURCE_DIR}/docs/RUNTIME.md ${PROJECT_SOURCE_DIR}/docs/DECISIONS.md
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)
# The fonts ship (in the data package) with their Debian copyright files.
foreach(fonts fonts-comfortaa fonts-noto-core)
    if(EXISTS /usr/share/doc/${fonts}/copyright)
        install(FILES /usr/share/doc/${fonts}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/veltrane-data
            RENAME copyright.${fonts} COMPONENT data)
    endif()
endforeach()
