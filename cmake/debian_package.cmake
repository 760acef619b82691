# `cpack -G DEB` (or `cmake --build build --target package`) turns the install rules into
# sautelon_VERSION_ARCH.deb. The summary and description come from the AppStream metainfo, so
# the package and the software centres say the same thing.

set(metainfo_file ${PROJECT_SOURCE_DIR}/resources/desktop/io.github.sautelon.Sautelon.metainfo.xml)
file(READ ${metainfo_file} metainfo)
# CMake lists are separated by ";": keep the text's own semicolons out of the way until the end.
string(REPLACE ";" "{semicolon}" metainfo "${metainfo}")
if(NOT metainfo MATCHES "<summary>([^<]+)</summary>")
    message(FATAL_ERROR "${metainfo_file}: no untranslated <summary>")
endif()
set(summary "${CMAKE_MATCH_1}")

# Greedy word wrap of one paragraph to `width` columns.
function(wrap_paragraph text width result_var)
    string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
    string(STRIP "${text}" text)
    string(REPLACE " " ";" words "${text}")
    set(result "")
    set(line "")
    foreach(word IN LISTS words)
        string(REPLACE "{semicolon}" ";" candidate "${line} ${word}")
        string(LENGTH "${candidate}" length)
        if(line STREQUAL "")
            set(line "${word}")
        elseif(length GREATER width)
            string(APPEND result "${line}\n")
            set(line "${word}")
        else()
            string(APPEND line " ${word}")
        endif()
    endforeach()
    set(${result_var} "${result}${line}" PARENT_SCOPE)
endfunction()

# The untranslated paragraphs of the description, in order.
string(REGEX MATCHALL "<p>[^<]+</p>" paragraphs "${metainfo}")
if(NOT paragraphs)
    message(FATAL_ERROR "${metainfo_file}: no untranslated description paragraph")
endif()
set(description "")
foreach(paragraph IN LISTS paragraphs)
    string(REGEX REPLACE "</?p>" "" paragraph "${paragraph}")
    wrap_paragraph("${paragraph}" 72 wrapped)
    string(APPEND description "\n\n${wrapped}")
endforeach()
string(STRIP "${description}" description)
string(REPLACE "{semicolon}" ";" description "${description}")
string(REPLACE "{semicolon}" ";" summary "${summary}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sautelon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${SAUTELON_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${summary}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${description}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # sautelon_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SAUTELON_HOMEPAGE}")
# The libraries' packages as dpkg-shlibdeps finds them, plus the fonts the program asks
# fontconfig for by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)
