# Lays out, beside the installed program, the plugins Qt loads (platform, image formats,
# styles) and every library the program and those plugins load that Windows does not have,
# found by reading their imports; then strips them all. Run by `cmake --install` (Windows.cmake).
# Qt looks for plugins in `plugins` beside its Core library when that lies beside the program,
# also before the application object exists (the board is decoded before it).

cmake_policy(PUSH)
cmake_policy(VERSION 3.25)
set(dest "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(wanted_plugins platforms/qwindows.dll imageformats/qjpeg.dll)
file(GLOB styles RELATIVE ${deploy_plugins_dir} ${deploy_plugins_dir}/styles/*.dll)
list(APPEND wanted_plugins ${styles})

set(queue ${dest}/${deploy_program})
foreach(plugin IN LISTS wanted_plugins)
    get_filename_component(kind ${plugin} DIRECTORY)
    if(NOT EXISTS ${deploy_plugins_dir}/${plugin})
        message(FATAL_ERROR "Qt for Windows has no ${plugin} in ${deploy_plugins_dir}")
    endif()
    file(COPY ${deploy_plugins_dir}/${plugin} DESTINATION ${dest}/plugins/${kind})
    list(APPEND queue ${dest}/plugins/${plugin})
endforeach()

# A library found in none of these folders is taken to be one of Windows' own.
set(copied)
set(copied_names)
set(stripped)
while(queue)
    list(POP_FRONT queue binary)
    list(APPEND stripped ${binary})
    execute_process(COMMAND ${deploy_objdump} -p ${binary} OUTPUT_VARIABLE imports
        COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" names "${imports}")
    foreach(entry IN LISTS names)
        string(REPLACE "DLL Name: " "" name "${entry}")
        string(TOLOWER ${name} key)
        if(key IN_LIST copied)
            continue()
        endif()
        foreach(dir IN LISTS deploy_library_dirs)
            if(EXISTS ${dir}/${name})
                file(COPY ${dir}/${name} DESTINATION ${dest} FOLLOW_SYMLINK_CHAIN)
                list(APPEND copied ${key})
                list(APPEND copied_names ${name})
                list(APPEND queue ${dest}/${name})
                break()
            endif()
        endforeach()
    endforeach()
endwhile()

foreach(binary IN LISTS stripped)
    execute_process(COMMAND ${deploy_strip} --strip-unneeded ${binary} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
list(JOIN copied_names " " copied_names)
message(STATUS "Beside the program: ${copied_names}")
cmake_policy(POP)
