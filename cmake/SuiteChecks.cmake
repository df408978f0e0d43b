# The functions that declare tests, benchmarks and fuzz targets. They take the arguments that
# SuiteTargets.cmake describes, and their programs go to "bin" in the build folder.

include(GoogleTest)

set(SUITE_BIN_DIR ${PROJECT_BINARY_DIR}/bin)

add_custom_target(benchmarks)
add_custom_target(fuzzers)

# suite_add_test(name LABEL label [TIMEOUT seconds] [X11] [ON_DISK] ...)
#
# A GoogleTest program. CTest runs each test in a process of its own, under a private KAVREL_ROOT.
# The program has an offscreen QApplication; with X11 each test gets Xvfb and a window manager.
# With ON_DISK the roots lie in the build folder, which is on disk, not in the temporary folder,
# which may be a memory file system: for what installs, and so checks the kind of its disk.
function(suite_add_test name)
    cmake_parse_arguments(arg "X11;ON_DISK" "${SUITE_ONE_VALUE_ARGUMENTS}" "${SUITE_LIST_ARGUMENTS}"
                          ${ARGN})
    if(NOT arg_LABEL)
        message(FATAL_ERROR "suite_add_test(${name}) needs a LABEL")
    endif()
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 180)
    endif()
    if(arg_X11)
        list(APPEND arg_DEPS testmain_x11)
    else()
        list(APPEND arg_DEPS testmain)
    endif()

    set(properties LABELS ${arg_LABEL} TIMEOUT ${arg_TIMEOUT})
    # A sanitizer's environment, below, takes the place of this one: such runs keep their roots in
    # the temporary folder.
    if(arg_ON_DISK)
        file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/test-roots)
        list(APPEND properties ENVIRONMENT "KAVREL_TEST_ROOTS=${PROJECT_BINARY_DIR}/test-roots")
    endif()
    if(SUITE_SANITIZER_ENVIRONMENT)
        list(APPEND properties ENVIRONMENT "${SUITE_SANITIZER_ENVIRONMENT}")
    endif()
    # A property of its own: the discovered tests take each property's value as a single one.
    if(SUITE_SANITIZER_LIBRARY_PATH)
        list(APPEND properties ENVIRONMENT_MODIFICATION
             "LD_LIBRARY_PATH=path_list_prepend:${SUITE_SANITIZER_LIBRARY_PATH}")
    endif()

    _suite_add_check_program(${name})
    suite_discover_tests(${name} TEST_PREFIX ${name}: PROPERTIES ${properties})
endfunction()

# suite_discover_tests(name arguments...)
#
# Gives CTest the tests of a GoogleTest program, with gtest_discover_tests' arguments: once more
# under another prefix, for the same tests in other surroundings. They are listed when the program
# is built, and CTest only reads the list: listed when CTest ran, the list was written again by one
# CTest while another in the same build folder read it, which then missed tests without a word.
function(suite_discover_tests name)
    gtest_discover_tests(${name} DISCOVERY_MODE POST_BUILD DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         ${ARGN})
endfunction()

# suite_add_test_plugin(name ...)
#
# A plug-in that only tests load: "<name>.so" beside them, and not in the suite's tree.
function(suite_add_test_plugin name)
    cmake_parse_arguments(arg "" "${SUITE_ONE_VALUE_ARGUMENTS}" "${SUITE_LIST_ARGUMENTS}" ${ARGN})
    add_library(${name} MODULE)
    set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${SUITE_BIN_DIR})
    _suite_set_up_target(${name})
endfunction()

# suite_add_benchmark(name ...)
#
# A Google Benchmark program, "bench_<name>", with the same surroundings as a test.
function(suite_add_benchmark name)
    cmake_parse_arguments(arg "" "${SUITE_ONE_VALUE_ARGUMENTS}" "${SUITE_LIST_ARGUMENTS}" ${ARGN})
    list(APPEND arg_DEPS benchmarkmain)
    _suite_add_check_program(bench_${name})
    add_dependencies(benchmarks bench_${name})
endfunction()

# suite_add_fuzzer(name ...)
#
# A libFuzzer target, "fuzz_<name>". Outside the "fuzz" preset it is linked with a main that
# replays the files named on its command line, so that it is compiled by every build.
function(suite_add_fuzzer name)
    cmake_parse_arguments(arg "" "${SUITE_ONE_VALUE_ARGUMENTS}" "${SUITE_LIST_ARGUMENTS}" ${ARGN})
    if(NOT SUITE_FUZZING)
        list(APPEND arg_DEPS fuzzreplay)
    endif()
    _suite_add_check_program(fuzz_${name})
    if(SUITE_FUZZING)
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    endif()
    add_dependencies(fuzzers fuzz_${name})
endfunction()

function(_suite_add_check_program name)
    add_executable(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_BIN_DIR})
    _suite_set_up_target(${name})
endfunction()
