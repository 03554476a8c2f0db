# vantorex_web_page(TARGET FOLDER): makes the program a web page, ready to be served from FOLDER:
# the page, its icons and web app manifest, Qt's loader script, the program's own script and
# code, and the service worker that keeps them all for playing offline. TARGET_PAGE_FILES names
# those files but the program's script, which installing the target installs.
function(vantorex_web_page target folder)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder})
    # Qt makes the loader script and the runtime's exports that the page calls only for a
    # finalized executable.
    qt_finalize_target(${target})
    set(PROGRAM ${target})
    configure_file(${PROJECT_SOURCE_DIR}/data/web/index.html.in ${folder}/index.html @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/data/web/vantorex.webmanifest.in
        ${folder}/vantorex.webmanifest @ONLY)
    set(icons "")
    foreach(size 16 32 192 512)
        configure_file(${PROJECT_SOURCE_DIR}/icons/vantorex-${size}.png ${folder} COPYONLY)
        list(APPEND icons vantorex-${size}.png)
    endforeach()
    set(kept index.html vantorex.webmanifest ${icons} qtloader.js ${target}.js ${target}.wasm)
    add_custom_command(OUTPUT ${folder}/sw.js
        COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} "-DFILES=${kept}"
            -DTEMPLATE=${PROJECT_SOURCE_DIR}/data/web/sw.js.in
            -P ${PROJECT_SOURCE_DIR}/cmake/ServiceWorker.cmake
        DEPENDS ${target} ${PROJECT_SOURCE_DIR}/data/web/sw.js.in
            ${PROJECT_SOURCE_DIR}/cmake/ServiceWorker.cmake ${folder}/index.html
        VERBATIM)
    add_custom_target(${target}_service_worker ALL DEPENDS ${folder}/sw.js)
    list(REMOVE_ITEM kept ${target}.js)
    list(APPEND kept sw.js)
    list(TRANSFORM kept PREPEND ${folder}/)
    set(${target}_PAGE_FILES ${kept} PARENT_SCOPE)
endfunction()
