# Brevanta for Windows: a GUI program with its icon, manifest and version built in, installed as
# one folder with the Qt and MinGW libraries and Qt's plugins beside it, from which
# scripts/build-windows makes the Setup (installer.nsi) and the zip.
# Included from the top-level CMakeLists.txt instead of the Linux packaging.

set(windows_dir ${CMAKE_CURRENT_LIST_DIR})
set(BREVANTA_PUBLISHER "The Brevanta developers")
set(BREVANTA_FILE_VERSION
    ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE . , BREVANTA_FILE_VERSION_COMMAS ${BREVANTA_FILE_VERSION})

# No console window. Named as Windows programs are: the error box's caption is the program's
# file name with all but its first letter in lower case, so it reads "Brevanta" here too.
set_target_properties(brevanta PROPERTIES WIN32_EXECUTABLE ON OUTPUT_NAME Brevanta)

# One icon of 16 to 256 pixels from the PNGs the Linux desktop gets (icoutils' icotool); the
# largest is kept as PNG inside it, as Windows expects.
find_program(BREVANTA_ICOTOOL icotool REQUIRED)
set(BREVANTA_ICO ${CMAKE_CURRENT_BINARY_DIR}/brevanta.ico)
set(icon_dir ${PROJECT_SOURCE_DIR}/packaging/icons)
set(icon_small ${icon_dir}/brevanta-16.png ${icon_dir}/brevanta-32.png
               ${icon_dir}/brevanta-48.png ${icon_dir}/brevanta-64.png
               ${icon_dir}/brevanta-128.png)
add_custom_command(OUTPUT ${BREVANTA_ICO}
    COMMAND ${BREVANTA_ICOTOOL} --create --output=${BREVANTA_ICO} ${icon_small}
            --raw=${icon_dir}/brevanta-256.png
    DEPENDS ${icon_small} ${icon_dir}/brevanta-256.png
    COMMENT "Making the program's icon"
    VERBATIM)

enable_language(RC)
set(BREVANTA_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/brevanta.exe.manifest)
configure_file(${windows_dir}/brevanta.exe.manifest ${BREVANTA_MANIFEST} @ONLY)
configure_file(${windows_dir}/brevanta.rc.in ${CMAKE_CURRENT_BINARY_DIR}/brevanta.rc @ONLY)
target_sources(brevanta PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/brevanta.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/brevanta.rc PROPERTIES
    OBJECT_DEPENDS "${BREVANTA_ICO};${BREVANTA_MANIFEST}")

# Everything in one folder: the program, the wall pictures it reads when a wall is turned (found
# beside it, src/datafiles.cpp), the libraries it loads and Qt's plugins.
install(TARGETS brevanta RUNTIME DESTINATION .)
install(FILES ${BREVANTA_WALL_PICTURES} DESTINATION .)

execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE cxx_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
    OUTPUT_VARIABLE thread_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(cxx_runtime_dir ${cxx_runtime} DIRECTORY)
get_filename_component(thread_runtime_dir ${thread_runtime} REALPATH)
get_filename_component(thread_runtime_dir ${thread_runtime_dir} DIRECTORY)
set(library_dirs ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} ${cxx_runtime_dir}
    ${thread_runtime_dir})
install(CODE "
    set(deploy_program \"$<TARGET_FILE_NAME:brevanta>\")
    set(deploy_library_dirs \"${library_dirs}\")
    set(deploy_plugins_dir \"${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}\")
    set(deploy_objdump \"${CMAKE_OBJDUMP}\")
    set(deploy_strip \"${CMAKE_STRIP}\")
    include(\"${windows_dir}/deploy.cmake\")
")
