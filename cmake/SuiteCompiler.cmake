# How everything is compiled and linked.

option(SUITE_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(SUITE_FUZZING "Link the fuzz targets with libFuzzer (needs clang)" OFF)
set(SUITE_SANITIZERS "" CACHE STRING "Comma-separated list for -fsanitize")

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# One code model for programs and libraries, so that both can use one precompiled header.
add_compile_options(-fPIC -pthread -Wall -Wextra -Wno-missing-field-initializers)
add_link_options(-pthread)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports these falsely in optimised std::string, std::variant and container code.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-stringop-overflow
                        -Wno-stringop-overread -Wno-array-bounds -Wno-free-nonheap-object)
endif()

if(SUITE_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()

# What the suite's own programs need in their environment when they run under a sanitizer: the
# tests, and the tools that draw images while building. The library path, when set, names a folder
# of instrumented libraries to load before the system's.
set(SUITE_SANITIZER_ENVIRONMENT "")
set(SUITE_SANITIZER_LIBRARY_PATH "")
if(SUITE_SANITIZERS MATCHES "thread")
    set(SUITE_SANITIZER_ENVIRONMENT "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp")
    include(SuiteTsanQt)
endif()

# The environment of a suite program that runs while building, such as the asset generator.
# Fontconfig keeps its caches until the process ends, which a leak checker would report.
set(SUITE_TOOL_ENVIRONMENT ASAN_OPTIONS=detect_leaks=0 ${SUITE_SANITIZER_ENVIRONMENT})
if(SUITE_SANITIZER_LIBRARY_PATH)
    list(APPEND SUITE_TOOL_ENVIRONMENT LD_LIBRARY_PATH=${SUITE_SANITIZER_LIBRARY_PATH})
endif()

if(SUITE_SANITIZERS)
    add_compile_options(-fsanitize=${SUITE_SANITIZERS} -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${SUITE_SANITIZERS})
else()
    # A library or plug-in that lacks a symbol fails when it is linked, not when it is loaded.
    add_link_options(LINKER:--no-undefined)
endif()

find_program(SUITE_MOLD mold)
if(SUITE_MOLD)
    # Each segment starts on a page of its own: mold otherwise may begin the read-only part after
    # relocation with thread-local data a few bytes before a page that nothing maps, and the
    # loader then refuses the program ("cannot apply additional memory protection").
    add_link_options(-fuse-ld=mold LINKER:-z,separate-loadable-segments)
endif()

# Relative paths let working copies share cache entries; the sloppiness admits precompiled headers.
# ccache keeps checking that no header changed while it was being compiled: a header saved during
# a build would otherwise leave an object made from its old text filed under its new one.
find_program(SUITE_CCACHE ccache)
if(SUITE_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros ${SUITE_CCACHE})
endif()
