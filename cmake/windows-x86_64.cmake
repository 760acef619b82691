# Toolchain file: 64-bit Windows (x86-64) with mingw-w64.
set(SAUTELON_WINDOWS_TRIPLET x86_64-w64-mingw32)
set(SAUTELON_WINDOWS_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/windows-toolchain.cmake)
