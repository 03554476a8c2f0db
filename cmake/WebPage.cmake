# Makes the web page in FOLDER, ready to be served from it: the document with its style and
# scripts written in, the game's module, the captions' font, the icons, the web app manifest,
# and the service worker that keeps them all for playing offline.
# Variables: FOLDER, SOURCE (web/page), MODULE, FONT, ICONS (the folder of the icons),
# DESCRIPTION.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})

file(READ ${SOURCE}/style.css STYLE)
string(STRIP "${STYLE}" STYLE)
# In the order each uses the ones before it.
set(SCRIPT "")
foreach(part game board readers dialog input touch fit worker page)
    file(READ ${SOURCE}/${part}.js text)
    string(APPEND SCRIPT "${text}")
endforeach()
string(STRIP "${SCRIPT}" SCRIPT)
set(PROJECT_DESCRIPTION ${DESCRIPTION})
configure_file(${SOURCE}/index.html.in ${FOLDER}/index.html @ONLY)
configure_file(${SOURCE}/vantorex.webmanifest.in ${FOLDER}/vantorex.webmanifest @ONLY)

configure_file(${MODULE} ${FOLDER}/vantorex-game.wasm COPYONLY)
configure_file(${FONT} ${FOLDER}/vantorex-captions.woff2 COPYONLY)
# The page's icon, the app's, drawn at any size, and the one a phone's home screen takes.
foreach(icon vantorex-32.png vantorex.svg vantorex-192.png)
    configure_file(${ICONS}/${icon} ${FOLDER} COPYONLY)
endforeach()

# The home screen's icon is fetched only where it is added; the worker keeps what a page and an
# installed app show.
set(FILES vantorex-game.wasm vantorex-captions.woff2 vantorex.webmanifest vantorex-32.png
    vantorex.svg)
set(TEMPLATE ${SOURCE}/sw.js.in)
include(${CMAKE_CURRENT_LIST_DIR}/ServiceWorker.cmake)
