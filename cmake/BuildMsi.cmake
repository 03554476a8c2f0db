# Builds the Windows Installer package with wixl from a folder holding the installed files and
# the icon:
#   cmake -DSTAGE=folder -DSOURCE=vantorex.wxs -DOUTPUT=package.msi -DVERSION=x.y.z
#         -DARCH=x86|x64 -DEPOCH=seconds -P BuildMsi.cmake
# One version for one machine always gives the same bytes: the codes are derived, not drawn,
# and every time in the package is EPOCH, the time of the last commit.
cmake_minimum_required(VERSION 3.16)

# The upgrade code names the product across every version, so that a newer package replaces an
# older one: it never changes. The product and package codes follow from it, the version and
# the machine.
set(upgrade_code 0acd6258-d12e-420e-9a18-a560136c1a77)
string(UUID product_code NAMESPACE ${upgrade_code} NAME "product ${VERSION} ${ARCH}" TYPE SHA1
    UPPER)
string(UUID package_code NAMESPACE ${upgrade_code} NAME "package ${VERSION} ${ARCH}" TYPE SHA1
    UPPER)

string(REPLACE "." ";" parts ${VERSION})
list(GET parts 0 major)
list(GET parts 1 minor)
list(GET parts 2 patch)
math(EXPR next_patch "${patch} + 1")
if(ARCH STREQUAL "x64")
    set(program_files ProgramFiles64Folder)
    set(win64 yes)
    set(template "x64;1033")
else()
    set(program_files ProgramFilesFolder)
    set(win64 no)
    set(template "Intel;1033")
endif()

find_program(WIXL wixl REQUIRED)
find_program(TOUCH touch REQUIRED)
find_program(FAKETIME faketime REQUIRED)
find_program(MSIBUILD msibuild REQUIRED)
# The cabinet keeps each file's time, in local time, and wixl dates the package by the clock:
# both are made the commit's, in UTC.
file(GLOB staged RELATIVE ${STAGE} ${STAGE}/*)
list(SORT staged)
execute_process(COMMAND ${TOUCH} -h -d @${EPOCH} ${staged} WORKING_DIRECTORY ${STAGE}
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date -u -d @${EPOCH} "+%Y-%m-%d %H:%M:%S"
    OUTPUT_VARIABLE when OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(ENV{TZ} UTC)
# wixl finds the package's files relative to the folder it runs in.
execute_process(COMMAND ${FAKETIME} -f "@${when} i0" ${WIXL} --arch ${ARCH}
        -D Version=${VERSION} -D NextVersion=${major}.${minor}.${next_patch}
        -D UpgradeCode=${upgrade_code} -D ProductCode=${product_code}
        -D ProgramFiles=${program_files} -D Win64=${win64} -o ${OUTPUT} ${SOURCE}
    WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
# wixl draws the package code at random, so the summary is written again with the derived one.
execute_process(COMMAND ${FAKETIME} -f "@${when} i0" ${MSIBUILD} ${OUTPUT}
        -s "Vantorex, a puzzle game of hidden mines" "The Vantorex developers" "${template}"
        "{${package_code}}"
    COMMAND_ERROR_IS_FATAL ANY)
