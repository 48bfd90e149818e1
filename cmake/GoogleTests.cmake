# One GoogleTest executable named Name from every *Test.cpp in the calling folder. A test that calls
# GTEST_SKIP shows as skipped: a skipped test prints "[  SKIPPED ]", a failed one never does. A
# parameterised test is named by its name generator alone, without a dump of its parameter.
function(calendar_add_gtests Name)
    file(GLOB TestSources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
    if(TestSources)
        add_executable(${Name} ${TestSources})
        target_link_libraries(${Name} PRIVATE CalendarTestSupport GTest::gmock_main CalendarWarnings)
        gtest_discover_tests(${Name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    endif()
endfunction()
