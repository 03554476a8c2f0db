# cmake --build <dir> --target msi builds the Windows Installer package of a cross-built game
# with wixl, from the files the install step puts in a folder of their own.
find_program(WIXL wixl)
if(NOT WIXL)
    message(STATUS "wixl not found: no msi target")
    return()
endif()

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(msi_arch x64)
    set(msi_program_files ProgramFiles64Folder)
    set(msi_win64 yes)
    set(msi_suffix win64)
else()
    set(msi_arch x86)
    set(msi_program_files ProgramFilesFolder)
    set(msi_win64 no)
    set(msi_suffix win32)
endif()

math(EXPR next_patch "${PROJECT_VERSION_PATCH} + 1")
set(msi_next_version ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${next_patch})

set(msi_stage ${PROJECT_BINARY_DIR}/msi-stage)
set(msi_source ${PROJECT_SOURCE_DIR}/data/windows/vantorex.wxs)
set(msi_file ${PROJECT_BINARY_DIR}/vantorex-${PROJECT_VERSION}-${msi_suffix}.msi)
add_custom_command(OUTPUT ${msi_file}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${msi_stage}
    COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${msi_stage} --strip
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/icons/vantorex.ico ${msi_stage}
    # wixl finds the package's files relative to the folder it runs in.
    COMMAND ${CMAKE_COMMAND} -E chdir ${msi_stage} ${WIXL} --arch ${msi_arch}
        -D Version=${PROJECT_VERSION} -D NextVersion=${msi_next_version} -D ProgramFiles=${msi_program_files} -D Win64=${msi_win64}
        -o ${msi_file} ${msi_source}
    DEPENDS vantorex ${msi_source} ${PROJECT_SOURCE_DIR}/icons/vantorex.ico
        ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        ${PROJECT_SOURCE_DIR}/data/windows/QT-NOTICE.txt
        ${PROJECT_SOURCE_DIR}/data/windows/LGPL-3.txt ${PROJECT_SOURCE_DIR}/data/windows/GPL-3.txt
    VERBATIM)
add_custom_target(msi DEPENDS ${msi_file})
