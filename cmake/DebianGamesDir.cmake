# Run by CPack between staging and packing each .deb: it moves what the install put under the
# prefix to where Debian keeps it.
# - The programs of the game's package belong in /usr/games (the "games" section). The game
#   finds its data from its own folder, and /usr/games/../share/veltrane is the same place as
#   from /usr/bin. The server stays in /usr/sbin.
# - The server's unit goes to the distribution's unit folder (/lib/systemd/system on Debian 12).
# - The game's fonts become links to the files of Debian's font packages (the data package
#   depends on them) rather than copies of them.
file(GLOB stages LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
list(APPEND stages "${CPACK_TEMPORARY_DIRECTORY}")
foreach(stage ${stages})
    set(staged "${stage}${CPACK_PACKAGING_INSTALL_PREFIX}")
    foreach(link ${CPACK_VELTRANE_FONT_LINKS})
        string(REGEX REPLACE "=.*" "" name "${link}")
        string(REGEX REPLACE "^[^=]*=" "" target "${link}")
        set(copy "${staged}/share/veltrane/fonts/${name}")
        if(EXISTS "${copy}" AND NOT IS_SYMLINK "${copy}")
            file(REMOVE "${copy}")
            file(RELATIVE_PATH relative "${CPACK_PACKAGING_INSTALL_PREFIX}/share/veltrane/fonts" "${target}")
            file(CREATE_LINK "${relative}" "${copy}" SYMBOLIC)
        endif()
    endforeach()
    file(GLOB programs "${staged}/bin/*")
    if(programs)
        file(MAKE_DIRECTORY "${staged}/games")
        foreach(program ${programs})
            get_filename_component(name "${program}" NAME)
            file(RENAME "${program}" "${staged}/games/${name}")
        endforeach()
        file(REMOVE_RECURSE "${staged}/bin")  # empty now
    endif()
    set(units "${staged}/lib/systemd/system")
    set(wanted "${CPACK_VELTRANE_SYSTEMD_UNIT_DIR}")
    if(IS_DIRECTORY "${units}" AND wanted AND NOT wanted STREQUAL "${CPACK_PACKAGING_INSTALL_PREFIX}/lib/systemd/system")
        file(MAKE_DIRECTORY "${stage}${wanted}")
        file(GLOB unitFiles "${units}/*")
        foreach(unit ${unitFiles})
            get_filename_component(name "${unit}" NAME)
            file(RENAME "${unit}" "${stage}${wanted}/${name}")
        endforeach()
        file(REMOVE_RECURSE "${staged}/lib/systemd")
        file(GLOB rest "${staged}/lib/*")
        if(NOT rest)
            file(REMOVE_RECURSE "${staged}/lib")
        endif()
    endif()
endforeach()
