# SPDX-License-Identifier: MIT
# The distribution's hardening flags on every target of a Linux build, as Debian builds its
# packages (dpkg-buildflags with DEB_BUILD_MAINT_OPTIONS=hardening=+all): fortified C
# library calls, the stack protector, format checks, position-independent executables and
# full RELRO with immediate binding. The packages are made from this build
# (tools/check-package), so they carry them. Optimisation and debug information stay the
# build type's; fortification needs an optimising build, so a Debug build goes without it.
# Off for Windows and for the sanitizer and fuzzing builds, which instrument the code their
# own way.
option(KELMORA_HARDEN "Build with the distribution's hardening flags (Linux)" ON)
if(NOT KELMORA_HARDEN OR WIN32 OR KELMORA_SANITIZE OR KELMORA_FUZZ)
    return()
endif()

# What dpkg-buildflags gives, or where it is missing (not a Debian system) its flags as
# Debian 12 gives them.
set(kelmora_hardening_compile -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat
    -Werror=format-security)
set(kelmora_hardening_link -Wl,-z,relro -Wl,-z,now)
find_program(KELMORA_DPKG_BUILDFLAGS dpkg-buildflags)
if(KELMORA_DPKG_BUILDFLAGS)
    set(kelmora_hardening_compile)
    set(kelmora_hardening_link)
    foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${KELMORA_DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
        endif()
        separate_arguments(flags UNIX_COMMAND "${flags}")
        foreach(flag IN LISTS flags)
            # The hardening flags only: -g, -O2 and the file prefix map are the build's.
            if(flag MATCHES "^-D_FORTIFY_SOURCE=|^-fstack-|^-fcf-protection|^-Wformat|^-Werror=format|^-f(no-)?PIE$|^-f(no-)?pie$")
                list(APPEND kelmora_hardening_compile ${flag})
            elseif(flag MATCHES "^-Wl,-z,|^-(no-)?pie$")
                list(APPEND kelmora_hardening_link ${flag})
            endif()
        endforeach()
    endforeach()
endif()

foreach(flag IN LISTS kelmora_hardening_compile)
    if(flag MATCHES "^-D_FORTIFY_SOURCE=")
        add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
    else()
        add_compile_options(${flag})
    endif()
endforeach()
add_link_options(${kelmora_hardening_link})
message(STATUS "Hardening: ${kelmora_hardening_compile} ${kelmora_hardening_link}")
