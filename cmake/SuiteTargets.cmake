# The functions that declare libraries, plug-ins and programs.
#
# All of them take the target's name and these arguments:
#
#   DEPS targets...     what it links and what its users need too
#   PARTS targets...    PART libraries that it contains, and hides from its users
#   NEEDS targets...    what it finds at run time, and so must be built with it
#   SOURCES paths...    files and folders; by default the current folder. A folder gives every
#                       source below it, except in sub-folders with a CMakeLists.txt of their own.
#   OUTPUT_NAME name    the file's name, when it is not the target's
#
# A file "registry.defaults" beside the CMakeLists.txt joins the machine's registry defaults.

set(SUITE_DIR ${PROJECT_BINARY_DIR}/suite)
set(SUITE_ONE_VALUE_ARGUMENTS OUTPUT_NAME DESTINATION LABEL TIMEOUT)
set(SUITE_LIST_ARGUMENTS DEPS PARTS NEEDS SOURCES)

# Builds the runnable tree, and nothing else.
add_custom_target(suite)

include(SuitePrecompiledHeaders)

# suite_add_library(name SHARED|PART ...)
#
# SHARED is a library in the suite's tree. PART is one concern of a deliverable: its objects go
# into each library, program or test that names it, directly or through another PART.
function(suite_add_library name)
    cmake_parse_arguments(arg "SHARED;PART" "${SUITE_ONE_VALUE_ARGUMENTS}"
                          "${SUITE_LIST_ARGUMENTS}" ${ARGN})
    if(arg_SHARED)
        add_library(${name} SHARED)
        _suite_place_in_tree(${name})
    elseif(arg_PART)
        add_library(${name} OBJECT)
    else()
        message(FATAL_ERROR "suite_add_library(${name}) needs SHARED or PART")
    endif()
    _suite_set_up_target(${name})
endfunction()

# suite_add_plugin(name [DESTINATION folder] ...)
#
# A library that is only ever loaded at run time: "<name>.so" in a folder of the suite's tree.
function(suite_add_plugin name)
    cmake_parse_arguments(arg "" "${SUITE_ONE_VALUE_ARGUMENTS}" "${SUITE_LIST_ARGUMENTS}" ${ARGN})
    add_library(${name} MODULE)
    set_target_properties(${name} PROPERTIES PREFIX "")
    target_link_options(${name} PRIVATE LINKER:-Bsymbolic-functions)
    _suite_place_in_tree(${name})
    _suite_set_up_target(${name})
endfunction()

# suite_add_program(name [BUILD_TOOL] ...)
#
# A program in the suite's tree, or with BUILD_TOOL one that only the build and developers run.
function(suite_add_program name)
    cmake_parse_arguments(arg "BUILD_TOOL" "${SUITE_ONE_VALUE_ARGUMENTS}"
                          "${SUITE_LIST_ARGUMENTS}" ${ARGN})
    add_executable(${name})
    if(arg_BUILD_TOOL)
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
    else()
        _suite_place_in_tree(${name})
    endif()
    _suite_set_up_target(${name})
endfunction()

# suite_add_files(target DESTINATION folder FILES files...)
#
# Copies data files, such as help pages, into a folder of the suite's tree when `target` is built.
function(suite_add_files target)
    cmake_parse_arguments(arg "" "DESTINATION" "FILES" ${ARGN})
    foreach(file IN LISTS arg_FILES)
        cmake_path(ABSOLUTE_PATH file)
        cmake_path(GET file FILENAME file_name)
        set(copy ${SUITE_DIR}/${arg_DESTINATION}/${file_name})
        add_custom_command(OUTPUT ${copy} DEPENDS ${file}
                           COMMAND ${CMAKE_COMMAND} -E copy ${file} ${copy})
        target_sources(${target} PRIVATE ${copy})
    endforeach()
endfunction()

# Joins every deliverable's "registry.defaults" into the one list of the suite's tree.
function(suite_write_registry_defaults)
    get_property(files GLOBAL PROPERTY SUITE_REGISTRY_DEFAULTS)
    list(REMOVE_DUPLICATES files)
    set(joined "")
    foreach(file IN LISTS files)
        file(READ ${file} text)
        string(APPEND joined "${text}\n")
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files})
    file(WRITE ${SUITE_DIR}/registry.defaults "${joined}")
endfunction()

# The functions below read the arg_* variables of their caller.

function(_suite_place_in_tree name)
    set(folder ${SUITE_DIR}/${arg_DESTINATION})
    file(RELATIVE_PATH to_top ${folder} ${SUITE_DIR})
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${folder}
        LIBRARY_OUTPUT_DIRECTORY ${folder}
        BUILD_WITH_INSTALL_RPATH ON
        INSTALL_RPATH "$ORIGIN/${to_top}")
    add_dependencies(suite ${name})
endfunction()

function(_suite_set_up_target name)
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "${name}: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
    endif()

    _suite_find_sources(sources ${arg_SOURCES})
    target_sources(${name} PRIVATE ${sources})
    _suite_record_sources(${name} "${sources}")
    target_link_libraries(${name} PUBLIC ${arg_DEPS} PRIVATE ${arg_PARTS})
    _suite_set_include_roots(${name})
    _suite_when_all_is_declared(_suite_use_qt_tools ${name})
    _suite_when_all_is_declared(_suite_take_in_parts ${name})

    if(arg_NEEDS)
        add_dependencies(${name} ${arg_NEEDS})
    endif()
    if(arg_OUTPUT_NAME)
        set_target_properties(${name} PROPERTIES OUTPUT_NAME ${arg_OUTPUT_NAME})
    endif()

    file(GLOB defaults CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/registry.defaults)
    set_property(GLOBAL APPEND PROPERTY SUITE_REGISTRY_DEFAULTS ${defaults})
endfunction()

# CMake lets moc see a new header only when a file that it read has changed, and a glob is none.
function(_suite_record_sources name sources)
    set(record ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.cmake)
    file(CONFIGURE OUTPUT ${record} CONTENT "# ${sources}\n" @ONLY)
    include(${record})
endfunction()

function(_suite_when_all_is_declared function name)
    cmake_language(EVAL CODE
        "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL ${function} ${name})")
endfunction()

# CMake links only the object libraries that a target names itself; this adds those behind them.
function(_suite_take_in_parts name)
    get_target_property(type ${name} TYPE)
    if(type STREQUAL "OBJECT_LIBRARY")
        return()
    endif()

    get_target_property(pending ${name} LINK_LIBRARIES)
    set(seen "")
    while(pending)
        list(POP_FRONT pending next)
        if(NOT TARGET ${next} OR next IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${next})

        get_target_property(type ${next} TYPE)
        set(further "")
        if(type STREQUAL "OBJECT_LIBRARY")
            target_sources(${name} PRIVATE $<TARGET_OBJECTS:${next}>)
            get_target_property(further ${next} LINK_LIBRARIES)
        elseif(type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(further ${next} INTERFACE_LINK_LIBRARIES)
        endif()
        if(further)
            list(APPEND pending ${further})
        endif()
    endwhile()
endfunction()

# Includes start with the deliverable's name. The platform, the phone layer and the libraries are
# seen by all; a program, plug-in or stand-in only by itself and by the tests that link it.
function(_suite_set_include_roots name)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src
                                              ${PROJECT_SOURCE_DIR}/src/libs)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(folder MATCHES "^(src/(apps|standins|tools|plugins/views|plugins)|tests)(/|$)")
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_1})
    endif()
endfunction()

function(_suite_find_sources result)
    set(paths ${ARGN})
    if(NOT paths)
        set(paths ${CMAKE_CURRENT_SOURCE_DIR})
    endif()

    set(sources "")
    foreach(path IN LISTS paths)
        cmake_path(ABSOLUTE_PATH path NORMALIZE)
        if(IS_DIRECTORY ${path})
            _suite_find_sources_below(found ${path})
            list(APPEND sources ${found})
        else()
            list(APPEND sources ${path})
        endif()
    endforeach()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(_suite_find_sources_below result folder)
    string(REGEX REPLACE "/$" "" folder ${folder})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*)

    set(nested_lists ${files})
    list(FILTER nested_lists INCLUDE REGEX "/CMakeLists\\.txt$")
    foreach(nested IN LISTS nested_lists)
        cmake_path(GET nested PARENT_PATH nested_folder)
        list(FILTER files EXCLUDE REGEX "^${nested_folder}/")
    endforeach()

    list(FILTER files INCLUDE REGEX "\\.(cpp|h|qrc)$")
    list(TRANSFORM files PREPEND ${folder}/)
    set(${result} ${files} PARENT_SCOPE)
endfunction()
