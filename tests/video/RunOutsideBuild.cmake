# Runs one test of a test program from a copy in a fresh temporary folder outside the build,
# and fails unless that test ran and passed.
#   cmake -DPROGRAM=<file> -DFILTER=<gtest filter> -P RunOutsideBuild.cmake
if(NOT PROGRAM OR NOT FILTER)
    message(FATAL_ERROR "RunOutsideBuild: give -DPROGRAM=<file> -DFILTER=<gtest filter>")
endif()
execute_process(COMMAND mktemp -d -t veltrane-outside-XXXXXX OUTPUT_VARIABLE dir OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(name ${PROGRAM} NAME)
file(COPY ${PROGRAM} DESTINATION ${dir})
execute_process(COMMAND ${CMAKE_COMMAND} -E env VELTRANE_TEST_OUTSIDE_BUILD=1 ${dir}/${name} --gtest_filter=${FILTER}
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE result)
file(REMOVE_RECURSE ${dir})
if(NOT result EQUAL 0 OR NOT out MATCHES "\\[  PASSED  \\] 1 test" OR out MATCHES "SKIPPED")
    message(FATAL_ERROR "${FILTER} did not pass from outside the build:\n${out}")
endif()
