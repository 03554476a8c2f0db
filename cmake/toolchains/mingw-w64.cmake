# What the MinGW-w64 toolchains share; each sets CMAKE_SYSTEM_PROCESSOR and mingw_triple first.
# Qt 5.15 needs the posix thread model; Debian's unsuffixed compilers use the win32 one.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

# Headers and libraries come from the MinGW sysroot and the Qt given in CMAKE_PREFIX_PATH;
# programs (moc, uic, rcc) from this machine.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests of the cross-built programs run under Wine: one whose loader runs 64-bit and 32-bit
# programs alike, named by CMAKE_CROSSCOMPILING_EMULATOR or found on the PATH.
find_program(CMAKE_CROSSCOMPILING_EMULATOR wine)
