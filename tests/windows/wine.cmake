# The tests built for Windows run under Wine on the build machine: CTest starts each through
# wine-test, which finds the DLLs they link in the folders the Windows packaging deploys from
# (Qt's, and the MinGW compiler's runtime; packaging/windows/Windows.cmake). Included from
# tests/CMakeLists.txt before the tests are made.
find_program(BREVANTA_WINE wine)
if(NOT BREVANTA_WINE)
    message(FATAL_ERROR "The tests built for Windows run under Wine: install wine (Debian's wine)")
endif()
if(NOT library_dirs)
    message(FATAL_ERROR "packaging/windows/Windows.cmake names no library folders to deploy from")
endif()
string(REPLACE ";" ":" BREVANTA_WINE_PATH "${library_dirs}")
set(BREVANTA_WINE_TEST ${CMAKE_CURRENT_LIST_DIR}/wine-test)
set(CMAKE_CROSSCOMPILING_EMULATOR env BREVANTA_WINE_PATH=${BREVANTA_WINE_PATH} ${BREVANTA_WINE_TEST})
