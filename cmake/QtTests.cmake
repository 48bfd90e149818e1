set(CalendarQtTestRunner ${CMAKE_CURRENT_LIST_DIR}/RunQtTest.sh)

# Registers the QTest executable Name as a test run under the offscreen platform. A run that skipped
# a function (QSKIP) and failed none shows as skipped, not as passed.
function(calendar_add_qt_test Name)
    add_test(NAME ${Name} COMMAND bash ${CalendarQtTestRunner} $<TARGET_FILE:${Name}>)
    set_tests_properties(${Name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 SKIP_RETURN_CODE 77)
endfunction()

# One QTest executable per tst_*.cpp in the calling folder, run under the offscreen platform.
function(calendar_add_qt_tests)
    cmake_parse_arguments(Arg "" "" "LIBRARIES" ${ARGN})
    file(GLOB TestSources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    foreach(Source IN LISTS TestSources)
        get_filename_component(Name ${Source} NAME_WE)
        add_executable(${Name} ${Source})
        target_link_libraries(${Name} PRIVATE CalendarQtTestSupport ${Arg_LIBRARIES} Qt6::Test CalendarWarnings)
        calendar_add_qt_test(${Name})
    endforeach()
endfunction()
