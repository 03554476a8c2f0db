# Writes the window icon's pixels as constant arrays of a C++ source, one 0xAARRGGBB word a
# pixel, so that the game shows them at start-up without decoding or converting anything.
# Variables: INPUT_DIR (holding the raw RGBA bytes of vantorex-<size>.rgba), SIZES, OUTPUT.
set(source "// Generated from icons/vantorex-<size>.rgba; do not edit.\n#include \"WindowIconPixels.h\"\n\n")
foreach(size ${SIZES})
    file(READ ${INPUT_DIR}/vantorex-${size}.rgba pixels HEX)
    string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\1\\2\\3," pixels "${pixels}")
    string(APPEND source "static const quint32 Pixels${size}[] = {${pixels}};\n")
endforeach()
string(APPEND source "\nconst TIconPixels WindowIconPixels[] = {\n")
foreach(size ${SIZES})
    string(APPEND source "    {${size}, Pixels${size}, sizeof(Pixels${size}) / sizeof(quint32)},\n")
endforeach()
string(APPEND source "};\nconst int WindowIconPixelsCount = int(sizeof(WindowIconPixels) / sizeof(WindowIconPixels[0]));\n")
file(WRITE ${OUTPUT} "${source}")
