# The programs built for Windows run under Wine on the build machine: CTest starts each through
# wine-run, which finds the DLLs they link in the folders named here (Qt's, and the MinGW
# compiler's runtime and zlib). Included from tests/CMakeLists.txt before the tests are made.
find_program(BREVANTA_WINE wine)
if(NOT BREVANTA_WINE)
    message(FATAL_ERROR "The tests built for Windows run under Wine: install wine (Debian's wine)")
endif()

function(brevanta_compiler_file_folder name out)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
        OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${file}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${name} is")
    endif()
    get_filename_component(folder "${file}" DIRECTORY)
    get_filename_component(folder "${folder}" REALPATH)
    set(${out} ${folder} PARENT_SCOPE)
endfunction()
brevanta_compiler_file_folder(libstdc++-6.dll compiler_runtime)
brevanta_compiler_file_folder(libwinpthread-1.dll mingw_libraries)

set(BREVANTA_WINE_PATH "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}:${compiler_runtime}:${mingw_libraries}")
set(BREVANTA_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/wine-run)
set(CMAKE_CROSSCOMPILING_EMULATOR env BREVANTA_WINE_PATH=${BREVANTA_WINE_PATH} ${BREVANTA_WINE_RUN})
