# SPDX-License-Identifier: MIT
# The one version number of the programs and the packages: project(VERSION) in the top-level
# CMakeLists.txt, four parts as the version block's file version has them (1.0.0.1). The
# Debian packages add their revision after a dash (1.0.0.1-1).
if(NOT PROJECT_VERSION_TWEAK MATCHES "^[0-9]+$")
    message(FATAL_ERROR "The project's VERSION needs four parts, as the version block has: "
        "${PROJECT_VERSION}")
endif()
# The desktop id: the desktop entry, the AppStream metadata and the windows' application id.
set(KELMORA_APP_ID example.kelmora.Kelmora)
configure_file(${PROJECT_SOURCE_DIR}/resources/Version.h.in
    ${PROJECT_BINARY_DIR}/generated/resources/Version.h @ONLY)
# Both editions carry the same number; the twin is there for the targets built twice.
foreach(edition IN ITEMS "" 16)
    add_library(kelmora_version${edition} INTERFACE)
    target_include_directories(kelmora_version${edition} INTERFACE ${PROJECT_BINARY_DIR}/generated)
endforeach()
