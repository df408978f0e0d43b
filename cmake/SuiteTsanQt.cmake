# Under ThreadSanitizer, the tests load the instrumented QtCore that scripts/tsan-qt builds, when it
# is there and of the installed version. Without it the sanitizer cannot see how Qt orders what one
# thread queues for another, and reports races in the GUI and model tests that are none.

set(_suite_tsan_qt ${PROJECT_SOURCE_DIR}/build/tsan-qt)
set(_suite_tsan_qt_libraries ${_suite_tsan_qt}/build/lib/${CMAKE_LIBRARY_ARCHITECTURE})

set(_suite_tsan_qt_built "")
if(EXISTS ${_suite_tsan_qt}/version AND EXISTS ${_suite_tsan_qt_libraries}/libQt6Core.so.6)
    file(STRINGS ${_suite_tsan_qt}/version _suite_tsan_qt_built LIMIT_COUNT 1)
endif()
execute_process(COMMAND dpkg-query --show --showformat=\${source:Version} libqt6core6
                OUTPUT_VARIABLE _suite_tsan_qt_installed ERROR_QUIET)

if(_suite_tsan_qt_built AND _suite_tsan_qt_built STREQUAL _suite_tsan_qt_installed)
    set(SUITE_SANITIZER_LIBRARY_PATH ${_suite_tsan_qt_libraries})
    message(STATUS "ThreadSanitizer: the tests use the instrumented QtCore ${_suite_tsan_qt_built}")
elseif(_suite_tsan_qt_built)
    message(WARNING "ThreadSanitizer: the instrumented QtCore is ${_suite_tsan_qt_built}, but "
                    "${_suite_tsan_qt_installed} is installed; run scripts/tsan-qt again. Until "
                    "then the tests with queued signals report races that are none.")
else()
    message(WARNING "ThreadSanitizer: no instrumented QtCore; scripts/tsan-qt builds one. Until "
                    "then the tests with queued signals report races that are none.")
endif()
