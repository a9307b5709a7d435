# SPDX-License-Identifier: MIT
# What `cmake --install` puts where, and the Debian packages `cpack -G DEB` makes of it.
#
# Two install components, one package each:
#   kelmora-count  the command-line counter, its man page and shell completions; no Qt
#   kelmora        the desktop programs kelmora and kelmora16, the desktop entry, the icons,
#                  the AppStream metadata and their man pages; depends on Qt
# Man pages are written in scdoc (docs/man/) and turned into roff at build time.
include(GNUInstallDirs)

set(KELMORA_DEBIAN_REVISION 1)
set(KELMORA_PACKAGE_VERSION ${PROJECT_VERSION}-${KELMORA_DEBIAN_REVISION})
set(kelmora_doc_out ${PROJECT_BINARY_DIR}/doc)

# Every list of releases names the version being built as its newest: the Debian changelog,
# CHANGELOG.md (its first numbered heading) and the AppStream metadata.
function(kelmora_check_newest_release file regex expected)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/${file})
    file(STRINGS ${PROJECT_SOURCE_DIR}/${file} line REGEX "${regex}" LIMIT_COUNT 1)
    string(REGEX MATCH "${regex}" found "${line}")
    if(NOT CMAKE_MATCH_1 STREQUAL expected)
        message(FATAL_ERROR "${file} names \"${CMAKE_MATCH_1}\" as its newest release, "
            "not ${expected}: give this version its entry there")
    endif()
endfunction()
kelmora_check_newest_release(packaging/debian/changelog "^kelmora \\(([^)]+)\\)"
    ${KELMORA_PACKAGE_VERSION})
kelmora_check_newest_release(CHANGELOG.md "^## ([0-9][0-9.]*)" ${PROJECT_VERSION})
kelmora_check_newest_release(packaging/${KELMORA_APP_ID}.metainfo.xml
    "<release version=\"([^\"]+)\"" ${PROJECT_VERSION})

# The man pages carry the date of the newest Debian changelog entry (or SOURCE_DATE_EPOCH
# when the caller sets it), so that a rebuild makes the same files.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(kelmora_release_epoch $ENV{SOURCE_DATE_EPOCH})
else()
    file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog kelmora_trailer
        REGEX "^ -- .*>  " LIMIT_COUNT 1)
    string(REGEX REPLACE "^ -- .*>  " "" kelmora_release_date "${kelmora_trailer}")
    execute_process(COMMAND date -d "${kelmora_release_date}" +%s
        OUTPUT_VARIABLE kelmora_release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE kelmora_date_status)
    if(NOT kelmora_date_status EQUAL 0)
        message(FATAL_ERROR "packaging/debian/changelog: cannot read the date "
            "\"${kelmora_release_date}\"")
    endif()
endif()

# gzip -9n: the smallest file, with no name or time stamp inside, so builds are reproducible.
find_program(KELMORA_GZIP gzip REQUIRED)
function(kelmora_gzip source output)
    add_custom_command(OUTPUT ${output}
        COMMAND ${KELMORA_GZIP} -9n -c ${source} > ${output}
        DEPENDS ${source}
        COMMENT "Compressing ${output}")
endfunction()

set(kelmora_doc_files)
kelmora_gzip(${PROJECT_SOURCE_DIR}/packaging/debian/changelog ${kelmora_doc_out}/changelog.Debian.gz)
kelmora_gzip(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${kelmora_doc_out}/changelog.gz)
list(APPEND kelmora_doc_files ${kelmora_doc_out}/changelog.Debian.gz ${kelmora_doc_out}/changelog.gz)

# Man pages: page name, then the component that installs it.
set(kelmora_man_pages kelmora-count:kelmora-count)
if(TARGET kelmora)
    list(APPEND kelmora_man_pages kelmora:kelmora kelmora16:kelmora)
endif()
find_program(KELMORA_SCDOC scdoc)
if(NOT KELMORA_SCDOC)
    message(WARNING "scdoc not found: the man pages are not built (tools/setup installs it)")
    set(kelmora_man_pages)
endif()
foreach(entry IN LISTS kelmora_man_pages)
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 page)
    list(GET entry 1 component)
    set(source ${PROJECT_SOURCE_DIR}/docs/man/${page}.1.scd)
    set(roff ${kelmora_doc_out}/man1/${page}.1)
    add_custom_command(OUTPUT ${roff}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${kelmora_doc_out}/man1
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${kelmora_release_epoch}
            ${KELMORA_SCDOC} < ${source} > ${roff}
        DEPENDS ${source}
        COMMENT "Writing the man page ${page}(1)")
    kelmora_gzip(${roff} ${roff}.gz)
    list(APPEND kelmora_doc_files ${roff}.gz)
    install(FILES ${roff}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endforeach()
add_custom_target(kelmora_docs ALL DEPENDS ${kelmora_doc_files})

# A stripped program still holds the compiler's .comment and .note sections, which it does
# not need: when installing stripped (as cpack does), they go too, as Debian's own packaging
# strips them.
function(kelmora_install_program component)
    install(TARGETS ${ARGN} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
    if(WIN32 OR NOT CMAKE_STRIP)
        return()
    endif()
    foreach(program IN LISTS ARGN)
        install(CODE "
            if(CMAKE_INSTALL_DO_STRIP)
                execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                    --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                    COMMAND_ERROR_IS_FATAL ANY)
            endif()" COMPONENT ${component})
    endforeach()
endfunction()

# The counter, its completions, and the copyright and changelogs every package carries.
kelmora_install_program(kelmora-count kelmora-count)
install(FILES ${PROJECT_SOURCE_DIR}/cli/completions/kelmora-count.bash
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    RENAME kelmora-count COMPONENT kelmora-count)
install(FILES ${PROJECT_SOURCE_DIR}/cli/completions/_kelmora-count
    DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions COMPONENT kelmora-count)
install(FILES ${PROJECT_SOURCE_DIR}/cli/completions/kelmora-count.fish
    DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d COMPONENT kelmora-count)

set(kelmora_components kelmora-count)
if(TARGET kelmora)
    list(APPEND kelmora_components kelmora)
    kelmora_install_program(kelmora kelmora kelmora16)
endif()
# The desktop's files: the entry, the metadata and the icon theme.
if(TARGET kelmora AND NOT WIN32)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/${KELMORA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT kelmora)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/${KELMORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT kelmora)
    foreach(size IN LISTS KELMORA_ICON_SIZES)
        install(FILES ${KELMORA_ICON_DIR}/${size}x${size}/kelmora.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            COMPONENT kelmora)
    endforeach()
endif()
foreach(component IN LISTS kelmora_components)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
        ${kelmora_doc_out}/changelog.Debian.gz ${kelmora_doc_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${component} COMPONENT ${component})
    # What lintian is told to accept in this package, each with its reason.
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/${component}.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${component}
        COMPONENT ${component})
endforeach()

# The Debian packages, one per component: kelmora-count_1.0.0.1-1_amd64.deb and
# kelmora_1.0.0.1-1_amd64.deb. Binaries are stripped; shared-library dependencies come from
# dpkg-shlibdeps, so only kelmora depends on Qt.
set(CPACK_PACKAGE_NAME kelmora)
set(CPACK_PACKAGE_VENDOR "The Kelmora developers")
set(CPACK_PACKAGE_CONTACT "Kelmora maintainers <maintainers@kelmora.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL ${kelmora_components})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KELMORA_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
# Each package's first description line is its own synopsis (see PackageConfig.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackageConfig.cmake)

set(CPACK_DEBIAN_KELMORA-COUNT_PACKAGE_NAME kelmora-count)
set(CPACK_DEBIAN_KELMORA-COUNT_DESCRIPTION
"line counter for C and C++ sources, for the command line
kelmora-count counts the lines, code lines and comment lines of C and C++
sources, headers and resource files, and prints a tab-separated report: one
row per file, then the total row. It also writes JSON, CSV and PDF.

Comments are recognised by the tokens //, /* and */; block comments may span
lines and nest, and a line that holds code and a comment counts as both.
Folders are walked in a fixed order and files are counted on all cores, with
the same output for any number of jobs. The report is the project file of the
Kelmora desktop program, so a project saved there can be counted again here.")

set(CPACK_DEBIAN_KELMORA_PACKAGE_NAME kelmora)
set(CPACK_DEBIAN_KELMORA_PACKAGE_SUGGESTS kelmora-count)
set(CPACK_DEBIAN_KELMORA_DESCRIPTION
"line counter for C and C++ sources, desktop program
Kelmora counts the lines, code lines and comment lines of C and C++ sources,
headers and resource files. Pick the files in one form (drives, folders, five
filters, the available and the selected files), press Go, and it writes the
report: for every file its lines, code lines and comment lines, then a total.
The report is saved as a project, opened again to count the same files,
printed, previewed or copied to the clipboard.

This package holds the desktop program kelmora, on Qt 6, and kelmora16, the
same program with the behaviour of the 16-bit edition.")

# On Windows, `cpack` in the build folder (tools/build-windows runs it) makes one ZIP instead:
# kelmora-1.0.0.1-windows-x86.zip, one folder of that name holding the three programs beside
# the README and the license.
if(WIN32)
    install(TARGETS kelmora-count RUNTIME DESTINATION . COMPONENT windows)
    if(TARGET kelmora)
        install(TARGETS kelmora kelmora16 RUNTIME DESTINATION . COMPONENT windows)
    endif()
    install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION . COMPONENT windows)
    set(CPACK_GENERATOR ZIP)
    # Only that component: the Linux one's man pages and completions stay out.
    set(CPACK_COMPONENTS_ALL windows)
    set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
    set(CPACK_ARCHIVE_WINDOWS_FILE_NAME kelmora-${PROJECT_VERSION}-windows-x86)
    # Unpacked, the ZIP makes one folder of that name, not five files among the user's own.
    set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
    set(CPACK_PACKAGE_FILE_NAME kelmora-${PROJECT_VERSION}-windows-x86)
endif()

include(CPack)
