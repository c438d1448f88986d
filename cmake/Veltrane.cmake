# Helpers shared by every layer's CMakeLists.

# veltrane_library(NAME SOURCES... [DEPS ...] [BORROWS folder...])
# The static library of one folder; includes are relative to the source root. Its sources sit
# in the folder's tree but outside any sub-folder that holds a library of its own, and the folder
# declares no other library, so folders, libraries and the layer check line up. BORROWS names
# such sub-folders whose files it compiles all the same (docs/ARCHITECTURE.md says why).
function(veltrane_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;BORROWS" ${ARGN})
    get_property(owner DIRECTORY PROPERTY VELTRANE_LIBRARY)
    if(owner)
        message(FATAL_ERROR "${name}: ${CMAKE_CURRENT_SOURCE_DIR} already holds the library ${owner}")
    endif()
    set_property(DIRECTORY PROPERTY VELTRANE_LIBRARY ${name})
    foreach(source ${ARG_SOURCES})
        if(IS_ABSOLUTE ${source})
            file(RELATIVE_PATH inBuild ${CMAKE_CURRENT_BINARY_DIR} ${source})
            if(inBuild MATCHES "^\\.\\./")
                message(FATAL_ERROR "${name}: ${source} lies outside the library's folder")
            endif()
            continue()  # generated in the build
        endif()
        if(source MATCHES "^\\.\\./")
            message(FATAL_ERROR "${name}: ${source} lies outside the library's folder")
        endif()
        get_filename_component(dir ${source} DIRECTORY)
        while(dir)
            if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt AND NOT dir IN_LIST ARG_BORROWS)
                message(FATAL_ERROR "${name}: ${source} lies in ${dir}, the folder of a library of its own")
            endif()
            get_filename_component(dir ${dir} DIRECTORY)
        endwhile()
    endforeach()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    if(ARG_DEPS)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    endif()
endfunction()

# veltrane_test(NAME SOURCES... [DEPS ...])
# One GoogleTest executable; each test case becomes a CTest test. Its main (tests/support) fails
# a test that logs an error it did not declare.
function(veltrane_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} veltrane_test_main GTest::gtest GTest::gmock)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "VELTRANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
