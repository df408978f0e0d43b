# Everything that comes from the system. packages.txt names the Debian packages.

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network Xml Svg SvgWidgets PrintSupport
                                         Concurrent Test)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(ALSA REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

find_package(PkgConfig REQUIRED)
pkg_check_modules(FFmpeg REQUIRED IMPORTED_TARGET
                  libavcodec libavformat libavutil libswscale libswresample)
# Only its library: the flags of its pkg-config file define feature macros, which the precompiled
# headers would not match.
pkg_check_modules(FluidSynth REQUIRED fluidsynth)
add_library(FluidSynth INTERFACE)
target_link_libraries(FluidSynth INTERFACE ${FluidSynth_LINK_LIBRARIES})

# Debian's Python modules are seen only by Debian's interpreter, which need not be first on the path.
find_program(SUITE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
