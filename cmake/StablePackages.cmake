# Run by cpack after it has packed: what it packs must not depend on the file system the files
# were staged on. A zip holds its members in the order the folder listed them, and a Debian
# package's Installed-Size counts the folders' own sizes, which differ between file systems.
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
elseif(CPACK_GENERATOR STREQUAL "DEB")
    # The package is built again by dpkg-deb with Installed-Size counted as dpkg-gencontrol
    # does: each regular file in KiB rounded up, and one KiB for any other object.
    foreach(package ${CPACK_PACKAGE_FILES})
        set(tree ${package}.tree)
        file(REMOVE_RECURSE ${tree})
        execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree}
            COMMAND_ERROR_IS_FATAL ANY)
        file(GLOB_RECURSE objects LIST_DIRECTORIES true ${tree}/*)
        set(kib 0)
        foreach(object ${objects})
            if(object MATCHES "^${tree}/DEBIAN(/|$)")
                continue()
            elseif(IS_SYMLINK ${object} OR IS_DIRECTORY ${object})
                math(EXPR kib "${kib} + 1")
            else()
                file(SIZE ${object} bytes)
                math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
            endif()
        endforeach()
        file(READ ${tree}/DEBIAN/control control)
        string(REGEX REPLACE "Installed-Size: [0-9]+" "Installed-Size: ${kib}" control
            "${control}")
        file(WRITE ${tree}/DEBIAN/control "${control}")
        file(REMOVE ${package})
        execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build ${tree} ${package}
            OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
        file(REMOVE_RECURSE ${tree})
    endforeach()
endif()
