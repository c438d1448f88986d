# Run by CPack between staging and packing the .deb: Debian keeps the programs of a package in
# the "games" section in /usr/games. The game finds its data from its own folder, and
# /usr/games/../share/veltrane is the same place as from /usr/bin.
set(staged "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(GLOB programs "${staged}/bin/*")
if(programs)
    file(MAKE_DIRECTORY "${staged}/games")
    foreach(program ${programs})
        get_filename_component(name "${program}" NAME)
        file(RENAME "${program}" "${staged}/games/${name}")
    endforeach()
    file(REMOVE_RECURSE "${staged}/bin")  # empty now
endif()
