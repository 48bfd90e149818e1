set(CalendarQtTestRunner ${CMAKE_CURRENT_LIST_DIR}/RunQtTest.sh)

# Registers the QTest executable Name as a test run under the offscreen platform. A run that skipped
# a function (QSKIP) and failed none shows as skipped, not as passed. With RUN_WITH, the test runs
# under that command instead (which chooses the platform itself).
function(calendar_add_qt_test Name)
    cmake_parse_arguments(Arg "" "" "RUN_WITH" ${ARGN})
    if(Arg_RUN_WITH)
        add_test(NAME ${Name} COMMAND ${Arg_RUN_WITH} bash ${CalendarQtTestRunner} $<TARGET_FILE:${Name}>)
        set_tests_properties(${Name} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
    else()
        add_test(NAME ${Name} COMMAND bash ${CalendarQtTestRunner} $<TARGET_FILE:${Name}>)
        set_tests_properties(${Name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 SKIP_RETURN_CODE 77)
    endif()
endfunction()

# One QTest executable per tst_*.cpp in the calling folder, run under the offscreen platform; those named
# in ACCESSIBILITY_BRIDGE run with an accessibility bridge switched on (tests/windows/with-accessibility-bus.sh)
# and take the display alone.
function(calendar_add_qt_tests)
    cmake_parse_arguments(Arg "" "" "LIBRARIES;ACCESSIBILITY_BRIDGE" ${ARGN})
    file(GLOB TestSources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    foreach(Source IN LISTS TestSources)
        get_filename_component(Name ${Source} NAME_WE)
        add_executable(${Name} ${Source})
        target_link_libraries(${Name} PRIVATE CalendarQtTestSupport ${Arg_LIBRARIES} Qt6::Test CalendarWarnings)
        if(Name IN_LIST Arg_ACCESSIBILITY_BRIDGE)
            calendar_add_qt_test(${Name} RUN_WITH bash ${PROJECT_SOURCE_DIR}/tests/windows/with-accessibility-bus.sh)
            set_tests_properties(${Name} PROPERTIES RESOURCE_LOCK Display)
        else()
            calendar_add_qt_test(${Name})
        endif()
    endforeach()
endfunction()
