# Checks that no program or library of a Windows installation carries its symbols, since every update downloads all
# of them.
#   cmake -DFOLDER=<installation> -P windows-strip-check.cmake
cmake_minimum_required(VERSION 3.25)

get_filename_component(FOLDER "${FOLDER}" ABSOLUTE)
file(GLOB_RECURSE files RELATIVE "${FOLDER}" "${FOLDER}/*")
set(binaries)
set(faults)
foreach(file IN LISTS files)
    string(TOLOWER "${file}" lower)
    if(lower MATCHES "\\.(exe|dll)$")
        list(APPEND binaries "${file}")
        execute_process(COMMAND x86_64-w64-mingw32-objdump -f "${FOLDER}/${file}"
            OUTPUT_VARIABLE header COMMAND_ERROR_IS_FATAL ANY)
        if(header MATCHES "HAS_SYMS|HAS_DEBUG")
            list(APPEND faults "${file}")
        endif()
    endif()
endforeach()

if(NOT binaries)
    message(FATAL_ERROR "${FOLDER} holds no program")
endif()
if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "These carry symbols:\n  ${text}")
endif()
list(LENGTH binaries count)
message(STATUS "None of the ${count} programs and libraries carries symbols")
