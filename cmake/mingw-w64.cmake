# Cross-builds for 64-bit Windows with Debian's MinGW-w64, in its posix-threads flavour. The libraries that the
# Windows programs link are under TARVEX_WINDOWS_PREFIX, as scripts/windows-deps lays them out: Qt in qt/, the others
# in lib/ and include/.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT TARVEX_WINDOWS_PREFIX)
    set(TARVEX_WINDOWS_PREFIX "$ENV{TARVEX_WINDOWS_PREFIX}")
endif()
if(NOT TARVEX_WINDOWS_PREFIX)
    message(FATAL_ERROR "Set TARVEX_WINDOWS_PREFIX to the folder that scripts/windows-deps prints")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARVEX_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH "${TARVEX_WINDOWS_PREFIX}" "${TARVEX_WINDOWS_PREFIX}/qt")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must see the Windows libraries alone, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${TARVEX_WINDOWS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
