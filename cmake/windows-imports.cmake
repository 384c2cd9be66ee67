# What a Windows binary imports, and whether a library is one of the system's own: one that MinGW links through an
# import library, such as libkernel32.a.

function(windows_imports binary out)
    execute_process(COMMAND x86_64-w64-mingw32-objdump -p "${binary}" OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
    set(names)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^DLL Name: " "" name "${line}")
        string(STRIP "${name}" name)
        list(APPEND names "${name}")
    endforeach()
    set(${out} ${names} PARENT_SCOPE)
endfunction()

function(windows_system_library name out)
    execute_process(COMMAND x86_64-w64-mingw32-gcc-posix -print-file-name=libkernel32.a
        OUTPUT_VARIABLE kernel32 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    get_filename_component(folder "${kernel32}" DIRECTORY)
    string(TOLOWER "${name}" lower)
    string(REGEX REPLACE "\\.(dll|drv)$" "" stem "${lower}")
    if(EXISTS "${folder}/lib${stem}.a")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()
