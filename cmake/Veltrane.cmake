# Helpers shared by every layer's CMakeLists.

# veltrane_library(NAME SOURCES... [DEPS ...])
# A static library of one layer; includes are relative to the source root.
function(veltrane_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    if(ARG_DEPS)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    endif()
endfunction()

# veltrane_test(NAME SOURCES... [DEPS ...])
# One GoogleTest executable; each test case becomes a CTest test.
function(veltrane_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "VELTRANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
