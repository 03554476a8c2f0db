# cmake --build <dir> --target msi builds the Windows Installer package of a cross-built game
# with wixl, from the files the install step puts in a folder of their own.
find_program(WIXL wixl)
find_program(FAKETIME faketime)
if(NOT WIXL OR NOT FAKETIME)
    message(NOTICE "wixl or faketime not found: no msi target")
    return()
endif()

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(msi_arch x64)
    set(msi_suffix win64)
else()
    set(msi_arch x86)
    set(msi_suffix win32)
endif()

set(msi_stage ${PROJECT_BINARY_DIR}/msi-stage)
set(msi_source ${PROJECT_SOURCE_DIR}/data/windows/vantorex.wxs)
set(msi_file ${PROJECT_BINARY_DIR}/vantorex-${PROJECT_VERSION}-${msi_suffix}.msi)
add_custom_command(OUTPUT ${msi_file}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${msi_stage}
    # MinGW's strip stamps the program with SOURCE_DATE_EPOCH, or else with the clock.
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${VANTOREX_SOURCE_DATE_EPOCH}
        ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${msi_stage} --strip
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/icons/vantorex.ico ${msi_stage}
    COMMAND ${CMAKE_COMMAND} -DSTAGE=${msi_stage} -DSOURCE=${msi_source} -DOUTPUT=${msi_file}
        -DVERSION=${PROJECT_VERSION} -DARCH=${msi_arch} -DEPOCH=${VANTOREX_SOURCE_DATE_EPOCH}
        -P ${CMAKE_CURRENT_LIST_DIR}/BuildMsi.cmake
    DEPENDS vantorex ${msi_source} ${CMAKE_CURRENT_LIST_DIR}/BuildMsi.cmake
        ${PROJECT_SOURCE_DIR}/icons/vantorex.ico
        ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        ${PROJECT_SOURCE_DIR}/data/windows/QT-NOTICE.txt
        ${PROJECT_SOURCE_DIR}/data/windows/LGPL-3.txt ${PROJECT_SOURCE_DIR}/data/windows/GPL-3.txt
    VERBATIM)
add_custom_target(msi DEPENDS ${msi_file})
