# What the Windows programs need beside them: Qt's libraries and plug-ins and MinGW's runtime, found from what the
# programs import (cmake/windows-runtime.cmake). The build tree gets them in bin/, where every program is built, an
# installation beside its programs, and Updater's list.txt names those that its copy in the temporary folder needs.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

get_filename_component(qt_prefix "${Qt5_DIR}/../../.." ABSOLUTE)
set(TARVEX_RUNTIME_FOLDERS ${qt_prefix}/bin)
foreach(library libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    get_filename_component(folder "${path}" DIRECTORY)
    list(APPEND TARVEX_RUNTIME_FOLDERS ${folder})
endforeach()

# Qt loads these at run time; the offscreen platform serves the programs that run without a display.
set(TARVEX_UPDATER_PLUGINS
    platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll imageformats/qico.dll
    sqldrivers/qsqlite.dll)
set(TARVEX_PLUGINS ${TARVEX_UPDATER_PLUGINS}
    printsupport/windowsprintersupport.dll imageformats/qgif.dll imageformats/qjpeg.dll)

# tarvex_windows_runtime(VAR BINARIES … PLUGINS … [DESTINATION folder [STRIP]] [LIST file PROGRAM name]) sets VAR
# to the command that lays out, or lists, what the binaries and plug-ins need; with STRIP, without their symbols.
function(tarvex_windows_runtime var)
    cmake_parse_arguments(ARG "STRIP" "DESTINATION;LIST;PROGRAM" "BINARIES;PLUGINS" ${ARGN})
    list(JOIN ARG_BINARIES "|" binaries)
    list(JOIN ARG_PLUGINS "|" plugins)
    list(JOIN TARVEX_RUNTIME_FOLDERS "|" folders)
    set(command ${CMAKE_COMMAND} -DBINARIES=${binaries} -DPLUGINS=${plugins} -DPLUGIN_FOLDER=${qt_prefix}/plugins
        -DDIRECTORIES=${folders})
    if(ARG_DESTINATION)
        list(APPEND command -DDESTINATION=${ARG_DESTINATION})
    endif()
    if(ARG_STRIP)
        list(APPEND command -DSTRIP=${CMAKE_STRIP})
    endif()
    if(ARG_LIST)
        list(APPEND command -DLIST=${ARG_LIST} -DLIST_PROGRAM=${ARG_PROGRAM})
    endif()
    list(APPEND command -P ${PROJECT_SOURCE_DIR}/cmake/windows-runtime.cmake)
    set(${var} ${command} PARENT_SCOPE)
endfunction()

set(qt_libraries)
if(BUILD_TESTING)
    find_package(Qt5 5.15 REQUIRED COMPONENTS Test)
endif()
foreach(module Core Gui Widgets Sql Xml Network PrintSupport)
    list(APPEND qt_libraries $<TARGET_FILE:Qt5::${module}>)
endforeach()
if(BUILD_TESTING)
    list(APPEND qt_libraries $<TARGET_FILE:Qt5::Test>)
endif()
tarvex_windows_runtime(command BINARIES ${qt_libraries} PLUGINS ${TARVEX_PLUGINS}
    DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
add_custom_target(windows_runtime ALL COMMAND ${command} VERBATIM)
