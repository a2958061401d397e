# Cross-building for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix and
# gcc-mingw-w64-x86-64-posix), for the Qt-free targets (VOLTARIS_BUILD_GUI=OFF): the engine, the
# number text, voltaris-cli.exe and their tests. The POSIX thread model's compilers, for std::thread
# and std::mutex; the C compiler builds GoogleTest from Debian's sources (package googletest).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Where Wine is installed (Debian's wine and wine64), every Windows program of the build runs
# through it: the tests under a plain ctest, the golden scripts' calls of the tool, the commands of
# the build. Its own notes on standard error are silenced, as the golden files compare the tool's;
# arguments and file names pass in UTF-8 whatever the host's locale (Wine decodes them with it).
# Wine wants a persistent wineserver (wineserver -p) and wineboot -i as its first process before a
# test starts: the first process of a new server starts Wine's services, which keep its standard
# handles open, and a test that were that process would never be seen to end.
find_program(VOLTARIS_WINE NAMES wine64 wine)
if(VOLTARIS_WINE AND NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(VOLTARIS_ENV env REQUIRED)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VOLTARIS_ENV} WINEDEBUG=-all LC_CTYPE=C.UTF-8 ${VOLTARIS_WINE})
endif()
