# The libraries and plug-ins that Windows programs load, found from what they actually import. Run as a script:
#   cmake -DBINARIES=<programs and libraries> -DPLUGINS=<type/name.dll ...> -DPLUGIN_FOLDER=<Qt's plugins>
#         -DDIRECTORIES=<where libraries are found> [-DDESTINATION=<folder> [-DSTRIP=<strip>]]
#         [-DLIST=<list.txt> -DLIST_PROGRAM=<name>] -P windows-runtime.cmake
# Lists are separated by "|", which no path here holds.
# DESTINATION receives every library beside the programs and every plug-in in its own folder; with STRIP, without
# their symbols, which leaves the files that they come from as they are. LIST is written as
# Updater's list.txt: the plug-in folders, then LIST_PROGRAM and every library and plug-in that it needs.
# A library that is neither found nor one of the system's fails the run, so nothing is ever shipped short.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/windows-imports.cmake)

foreach(name BINARIES PLUGIN_FOLDER DIRECTORIES)
    if(NOT ${name})
        message(FATAL_ERROR "windows-runtime: ${name} is not set")
    endif()
endforeach()

foreach(name BINARIES PLUGINS DIRECTORIES)
    string(REPLACE "|" ";" ${name} "${${name}}")
endforeach()

set(modules)
foreach(plugin IN LISTS PLUGINS)
    if(NOT EXISTS "${PLUGIN_FOLDER}/${plugin}")
        message(FATAL_ERROR "windows-runtime: Qt has no plug-in ${plugin}")
    endif()
    list(APPEND modules "${PLUGIN_FOLDER}/${plugin}")
endforeach()

# Windows finds a library by its name in any letter case.
foreach(folder IN LISTS DIRECTORIES)
    file(GLOB found "${folder}/*.dll")
    foreach(path IN LISTS found)
        get_filename_component(name "${path}" NAME)
        string(TOLOWER "${name}" name)
        if(NOT DEFINED "library_${name}")
            set("library_${name}" "${path}")
        endif()
    endforeach()
endforeach()

# Every library that the binaries import, and those that these import in turn.
set(libraries)
set(pending ${BINARIES} ${modules})
while(pending)
    list(POP_FRONT pending binary)
    windows_imports("${binary}" imports)
    foreach(name IN LISTS imports)
        string(TOLOWER "${name}" lower)
        if(DEFINED "library_${lower}")
            set(path "${library_${lower}}")
            if(NOT path IN_LIST libraries)
                list(APPEND libraries "${path}")
                list(APPEND pending "${path}")
            endif()
        else()
            windows_system_library("${name}" system)
            if(NOT system)
                message(FATAL_ERROR "windows-runtime: ${name}, needed by ${binary}, is in none of ${DIRECTORIES}")
            endif()
        endif()
    endforeach()
endwhile()

# Libraries given as binaries are laid out with the others.
foreach(binary IN LISTS BINARIES)
    if(binary MATCHES "\\.dll$" AND NOT binary IN_LIST libraries)
        list(APPEND libraries "${binary}")
    endif()
endforeach()
list(SORT libraries)

function(lay_out file folder)
    file(MAKE_DIRECTORY "${folder}")
    if(STRIP)
        get_filename_component(name "${file}" NAME)
        execute_process(COMMAND "${STRIP}" --strip-all -o "${folder}/${name}" "${file}" COMMAND_ERROR_IS_FATAL ANY)
    else()
        file(COPY "${file}" DESTINATION "${folder}")
    endif()
endfunction()

if(DESTINATION)
    foreach(library IN LISTS libraries)
        lay_out("${library}" "${DESTINATION}")
    endforeach()
    foreach(plugin IN LISTS PLUGINS)
        get_filename_component(folder "${plugin}" DIRECTORY)
        lay_out("${PLUGIN_FOLDER}/${plugin}" "${DESTINATION}/${folder}")
    endforeach()
endif()

if(LIST)
    set(folders)
    foreach(plugin IN LISTS PLUGINS)
        get_filename_component(folder "${plugin}" DIRECTORY)
        list(APPEND folders "${folder}")
    endforeach()
    list(REMOVE_DUPLICATES folders)
    set(files "${LIST_PROGRAM}")
    foreach(library IN LISTS libraries)
        get_filename_component(name "${library}" NAME)
        list(APPEND files "${name}")
    endforeach()
    list(APPEND files ${PLUGINS})
    # One line without its line break: a line break would be part of the last name.
    list(JOIN folders "*" folder_section)
    list(JOIN files "*" file_section)
    file(WRITE "${LIST}.new" "${folder_section}:${file_section}")
    file(RENAME "${LIST}.new" "${LIST}")
endif()
