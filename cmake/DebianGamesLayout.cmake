# Run by cpack before it packs the staged files: Debian keeps games in /usr/games, so the
# package moves the executable there from the bin directory that a plain install uses.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
    file(MAKE_DIRECTORY "${staged}/games")
    file(RENAME "${staged}/bin/vantorex" "${staged}/games/vantorex")
    file(REMOVE "${staged}/bin")
endif()
