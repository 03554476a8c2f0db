# Makes the web page in FOLDER, ready to be served from it: the document with its style, its
# scripts, the game's module and the captions' font written in, so that a first visit shows
# the board from the document alone; the icons, the web app manifest, and the service worker
# that keeps them all for playing offline.
# Variables: FOLDER, SOURCE (web/page), CORE (src/core), SCRIPTS (the names of its scripts, in their order),
# MODULE, FONT, ICONS (the folder of the icons), DESCRIPTION, PYTHON (a Python 3, which writes the module as text and the font as base64).
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})

# The board's size and layout, as the desktop game has them: custom properties for the style,
# and `geometry` for the scripts.
file(READ ${CORE}/Rules.h rules)
string(REGEX MATCH "constexpr int BoardSize = [0-9]+" figures "${rules}")
file(READ ${CORE}/Geometry.h layout)
string(REGEX MATCHALL "constexpr int [A-Za-z]+ = [0-9]+" layout "${layout}")
list(APPEND figures ${layout})
set(properties "")
set(members "")
foreach(figure ${figures})
    string(REGEX REPLACE "^constexpr int ([A-Za-z]+) = ([0-9]+)$" "\\1;\\2" figure "${figure}")
    list(GET figure 0 name)
    list(GET figure 1 value)
    string(SUBSTRING ${name} 0 1 first)
    string(TOLOWER ${first} first)
    string(SUBSTRING ${name} 1 -1 rest)
    set(member ${first}${rest})
    string(REGEX REPLACE "([A-Z])" "-\\1" property ${member})
    string(TOLOWER ${property} property)
    set(unit px)
    if(name STREQUAL BoardSize)
        set(unit "")
    endif()
    string(APPEND properties " --${property}: ${value}${unit};")
    list(APPEND members "${member}: ${value}")
endforeach()
list(JOIN members ", " members)

# The board's cells, written into the document all covered, as a new board is: the board shows
# in the document's first frame, before any script has run, and the module then only names and
# draws them. The style places them, by the figures above.
string(REGEX MATCH "BoardSize = ([0-9]+)" size "${figures}")
set(size ${CMAKE_MATCH_1})
string(REPEAT "<div role=\"gridcell\"></div>" ${size} row)
string(REPEAT "<div role=\"row\">${row}</div>\n" ${size} CELLS)
string(STRIP "${CELLS}" CELLS)
string(REGEX MATCH "ClientSize = ([0-9]+)" CLIENT_SIZE "${figures}")
set(CLIENT_SIZE ${CMAKE_MATCH_1})

# The style and the scripts go in without their comments, which are for whoever reads the
# sources: a browser would fetch, parse and keep them before the first frame of every load.
file(READ ${SOURCE}/style.css STYLE)
string(REGEX REPLACE " */\\*([^*]|\\*+[^*/])*\\*+/\n?" "" STYLE "${STYLE}")
string(STRIP ":root {${properties} }\n${STYLE}" STYLE)
set(SCRIPT "const geometry = {${members}};\n")
foreach(part ${SCRIPTS})
    file(READ ${SOURCE}/${part}.js text)
    string(REGEX REPLACE "(^|\n) *//[^\n]*" "" text "\n${text}")
    string(APPEND SCRIPT "${text}")
endforeach()
string(STRIP "${SCRIPT}" SCRIPT)
# The font goes in as base64; the module as text, one character a byte: printable ASCII as
# itself, every other byte b as the character U+0100 + b. gzip then sees the catalogues' words
# inside the module as the text they are, which base64's shifting groups of three hide from it.
execute_process(COMMAND ${PYTHON} -c
        "import base64, sys; sys.stdout.write(base64.b64encode(open(sys.argv[1], 'rb').read()).decode())"
        ${FONT}
    OUTPUT_VARIABLE FONT_BASE64 COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${PYTHON} -c
        "import sys; sys.stdout.buffer.write(''.join(chr(b) if 32 <= b < 127 and chr(b) not in '\\\\\\'<;' else chr(256 + b) for b in open(sys.argv[1], 'rb').read()).encode())"
        ${MODULE}
    OUTPUT_VARIABLE MODULE_TEXT COMMAND_ERROR_IS_FATAL ANY)
set(PROJECT_DESCRIPTION ${DESCRIPTION})
configure_file(${SOURCE}/index.html.in ${FOLDER}/index.html @ONLY)
configure_file(${SOURCE}/vantorex.webmanifest.in ${FOLDER}/vantorex.webmanifest @ONLY)

# The page's icon, the app's, drawn at any size, and the one a phone's home screen takes.
foreach(icon vantorex-32.png vantorex.svg vantorex-192.png)
    configure_file(${ICONS}/${icon} ${FOLDER} COPYONLY)
endforeach()

# The home screen's icon is fetched only where it is added; the worker keeps what a page and an
# installed app show.
set(FILES vantorex.webmanifest vantorex-32.png vantorex.svg)
set(TEMPLATE ${SOURCE}/sw.js.in)
include(${CMAKE_CURRENT_LIST_DIR}/ServiceWorker.cmake)
