# The Windows build (CMAKE_SYSTEM_NAME Windows, cmake/windows-*.cmake): the engine, the board
# window, the application and the companion sautelon-tour over the real USER32, GDI32 and KERNEL32, with the framework's
# Windows parts; the project's window layer is not built. Each executable carries its C and C++
# runtimes (static libgcc, libstdc++ and winpthread), so it runs from any folder.
enable_language(RC)
# The resource script is UTF-8.
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")
add_compile_options(-fstack-protector-strong)
add_link_options(-static -static-libgcc -static-libstdc++ -fstack-protector-strong
    -Wl,--dynamicbase -Wl,--nxcompat)

add_subdirectory(engine)
add_subdirectory(platform/text)
add_subdirectory(tools)
add_subdirectory(platform/win32)
add_subdirectory(platform/framework)
add_subdirectory(resources/windows)
add_subdirectory(window)
add_subdirectory(app)
if(BUILD_TESTING)
    add_subdirectory(tests/windows)
    add_subdirectory(tests/windows/companion)
endif()
if(SAUTELON_BENCH)
    add_subdirectory(bench/windows)
endif()
