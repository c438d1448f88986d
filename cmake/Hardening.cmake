# The distribution's hardening for every program of an optimised build: the flags Debian's
# packages are built with, read from dpkg-buildflags (stack protector, fortified string and
# memory calls, read-only relocations bound at start, position-independent executables).
# Only the hardening flags are taken: optimisation and debug information stay the build type's.
# A Debug build is left alone (fortify needs optimisation), and so are the sanitizer and fuzz
# builds, whose instrumentation does the same checks its own way.
option(VELTRANE_HARDEN "Build with the distribution's hardening flags (optimised builds)" ON)
if(NOT VELTRANE_HARDEN OR VELTRANE_SANITIZE OR VELTRANE_FUZZ)
    return()
endif()

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

find_program(VELTRANE_DPKG_BUILDFLAGS dpkg-buildflags)
set(harden_compile)
set(harden_link)
if(VELTRANE_DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${VELTRANE_DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
        endif()
        separate_arguments(flags UNIX_COMMAND "${flags}")
        foreach(flag ${flags})
            if(flag MATCHES "^-Wl,")
                list(APPEND harden_link ${flag})
            elseif(flag MATCHES "^-(fstack-|fcf-protection|D_FORTIFY_SOURCE|U_FORTIFY_SOURCE|Wformat|Werror=format)")
                list(APPEND harden_compile ${flag})
            endif()
        endforeach()
    endforeach()
else()
    # The same set by hand where dpkg is missing.
    set(harden_compile -fstack-protector-strong -fstack-clash-protection -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2
        -Wformat -Werror=format-security)
    set(harden_link -Wl,-z,relro -Wl,-z,now)
endif()
list(REMOVE_DUPLICATES harden_compile)
list(REMOVE_DUPLICATES harden_link)
message(STATUS "Hardening: ${harden_compile} ${harden_link}")

set(optimised "$<NOT:$<CONFIG:Debug>>")
foreach(flag ${harden_compile})
    add_compile_options("$<${optimised}:${flag}>")
endforeach()
foreach(flag ${harden_link})
    add_link_options("$<${optimised}:${flag}>")
endforeach()
