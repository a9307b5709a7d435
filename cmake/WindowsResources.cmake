# SPDX-License-Identifier: MIT
# kelmora_add_windows_resources(<target> DESKTOP|CONSOLE [EDITION16])
# Gives a Windows program its resources: a resource script written at build time from the
# resource data (resources/ResourceScript.h) with its icon and toolbar bitmap, compiled by
# windres and linked in, so that Explorer shows the program's icon and version. DESKTOP
# scripts hold the menu, accelerators, dialogs and strings too; CONSOLE ones only the icon
# and the version. EDITION16 takes them from the 16-bit edition's resources.
function(kelmora_add_windows_resources target kind)
    cmake_parse_arguments(ARG "EDITION16" "" "" ${ARGN})
    set(dump kelmora_resource_dump)
    if(ARG_EDITION16)
        set(dump kelmora_resource_dump16)
    endif()
    string(TOLOWER "${kind}" kind)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
    set(outputs ${folder}/kelmora.rc ${folder}/kelmora.ico)
    if(kind STREQUAL "desktop")
        list(APPEND outputs ${folder}/toolbar.bmp)
    endif()
    add_custom_command(OUTPUT ${outputs}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${dump} rc ${kind} ${folder}
        DEPENDS ${dump}
        COMMENT "Writing the resource script of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${folder}/kelmora.rc)
    set_source_files_properties(${folder}/kelmora.rc PROPERTIES
        OBJECT_DEPENDS "${outputs}" GENERATED TRUE)
endfunction()
