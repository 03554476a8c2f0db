# Packs the web page and its notices into one folder of a zip. Whoever builds it and whenever,
# the zip holds the same bytes: its entries are sorted, read-only to all but their owner, and
# dated by the last commit.
# Variables: PAGE (the page's folder), NAME (the zip's folder), ZIP, EPOCH, PROJECT.
get_filename_component(work ${ZIP} DIRECTORY)
set(top ${work}/${NAME})
file(REMOVE_RECURSE ${top} ${ZIP})
file(COPY ${PAGE}/ DESTINATION ${top})
file(COPY ${PROJECT}/README.md ${PROJECT}/data/web/DEJAVU-LICENSE.txt DESTINATION ${top})
file(COPY_FILE ${PROJECT}/LICENSE ${top}/LICENSE.txt)
file(GLOB names RELATIVE ${work} ${top}/*)
list(SORT names)
file(CHMOD ${top} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(paths ${names})
list(TRANSFORM paths PREPEND ${work}/)
file(CHMOD ${paths} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
string(TIMESTAMP date "%Y-%m-%d %H:%M:%S UTC" UTC)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip "--mtime=${date}" ${names}
    WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${top})
