# vantorex_web_page(TARGET FOLDER): makes the program a web page, ready to be served from FOLDER:
# the page, its icons, Qt's loader script, and the program's own script and code.
function(vantorex_web_page target folder)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder})
    # Qt makes the loader script and the runtime's exports that the page calls only for a
    # finalized executable.
    qt_finalize_target(${target})
    set(PROGRAM ${target})
    configure_file(${PROJECT_SOURCE_DIR}/data/web/index.html.in ${folder}/index.html @ONLY)
    foreach(size 16 32)
        configure_file(${PROJECT_SOURCE_DIR}/icons/vantorex-${size}.png ${folder} COPYONLY)
    endforeach()
endfunction()
