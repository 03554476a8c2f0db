# Run by cpack after it has packed: a zip holds its members in the order the folder gave them,
# which depends on the file system, so the zip is made again with them in sorted order.
if(CPACK_GENERATOR STREQUAL "ZIP")
    get_filename_component(top ${CPACK_TEMPORARY_DIRECTORY} NAME)
    get_filename_component(parent ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
    file(GLOB_RECURSE members LIST_DIRECTORIES false RELATIVE ${parent}
        ${CPACK_TEMPORARY_DIRECTORY}/*)
    list(SORT members)
    string(REPLACE ";" "\n" listing "${members}")
    file(WRITE ${parent}/${top}.members "${listing}\n")
    foreach(package ${CPACK_PACKAGE_FILES})
        file(REMOVE ${package})
        execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${package} --format=zip
                --files-from=${parent}/${top}.members
            WORKING_DIRECTORY ${parent} COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()
