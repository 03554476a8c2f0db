# cpack -G DEB builds a Debian package of the installed game; on Windows, cpack -G ZIP the
# release archive.
set(CPACK_PACKAGE_NAME vantorex)
set(CPACK_PACKAGE_VENDOR "The Vantorex developers")
set(CPACK_PACKAGE_CONTACT "The Vantorex developers <developers@vantorex.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game of hidden mines on a board of cells")
set(CPACK_PACKAGE_DESCRIPTION
    "Vantorex is a single-player puzzle game in one window: a board of
fifteen by fifteen covered cells hides mines. A left press uncovers a
cell, showing how many of its neighbours hold a mine or opening the
empty area around it; a right press toggles a marker.")
set(CPACK_STRIP_FILES ON)
# Archives are dated by the last commit, which cpack takes from SOURCE_DATE_EPOCH.
set(CPACK_VANTOREX_SOURCE_DATE_EPOCH ${VANTOREX_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackDate.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianGamesLayout.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StablePackages.cmake)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(CPACK_PACKAGE_FILE_NAME vantorex-${PROJECT_VERSION}-win32)
    else()
        set(CPACK_PACKAGE_FILE_NAME vantorex-${PROJECT_VERSION}-win64)
    endif()
else()
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
include(CPack)
