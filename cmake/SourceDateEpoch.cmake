# Every time in the artefacts is the last commit's: SOURCE_DATE_EPOCH where it is set, else the
# commit's time from git or, in a source archive, the file times it was made with.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(VANTOREX_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    find_package(Git QUIET)
    set(git_status 1)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} RESULT_VARIABLE git_status
            OUTPUT_VARIABLE VANTOREX_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT git_status EQUAL 0)
        file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt VANTOREX_SOURCE_DATE_EPOCH "%s" UTC)
    endif()
endif()
