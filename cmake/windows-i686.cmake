# Toolchain file: 32-bit Windows (i686) with mingw-w64.
set(SAUTELON_WINDOWS_TRIPLET i686-w64-mingw32)
set(SAUTELON_WINDOWS_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/windows-toolchain.cmake)
