# Resource modules: the language (.zrl) and theme (.zrg) files that programs read their texts,
# dialogs, menus, pictures and fonts from, as binary resource files with entries "<TYPE>/<id>".

set(SUITE_RESOURCE_MODULE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/resourcemodule.py)
# The suite's type, which theme modules carry as their fonts.
find_path(SUITE_FONT_FOLDER Roboto-Regular.ttf
          PATHS /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF NO_DEFAULT_PATH REQUIRED)

# suite_add_resource_module(name [OUTPUT_NAME file] [DESTINATION folder | FOR_TESTS | EMBED_IN target]
#                           [STRINGS files...] [DIALOGS files...] [MENUS files...]
#                           [ACCELERATORS files...] [IMAGES manifests...] [FILES TYPE/ID=path...])
#
# Builds the module `file` (by default `name`) into a folder of the suite's tree, or with
# FOR_TESTS beside the test programs, for those that name it in NEEDS; `name` is the target that
# builds it. With EMBED_IN the module becomes the section ".kavrel.resources" of that program or
# library, which is not loaded when it runs: the launcher reads it there.
#
#   STRINGS        "id text" lines; "\n", "\t" and "\\" in a text are a line end, a tab and "\";
#                  blank lines and lines starting with "#" are skipped
#   DIALOGS        JSON files, one dialog each, whose names start with its id ("20500-main.json");
#                  platform/resources/dialogtemplate.h describes their content
#   MENUS          likewise, menus (menu.h)
#   ACCELERATORS   likewise, accelerator tables (accelerators.h)
#   IMAGES         asset generator manifests; each picture or file in them is named after its id,
#                  "100.png", and its suffix tells its type, or its folder when that is "DLG_PNG"
#                  or "BINARY"
#   FILES          single files, such as fonts: "TTF/34001=${path}/Roboto-Regular.ttf"
#
# Entries are never compressed, so that a module's bytes can be read where they lie.
function(suite_add_resource_module name)
    cmake_parse_arguments(arg "FOR_TESTS" "OUTPUT_NAME;DESTINATION;EMBED_IN"
                          "STRINGS;DIALOGS;MENUS;ACCELERATORS;IMAGES;FILES" ${ARGN})
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "${name}: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT arg_OUTPUT_NAME)
        set(arg_OUTPUT_NAME ${name})
    endif()
    if(arg_FOR_TESTS)
        set(output ${SUITE_BIN_DIR}/${arg_OUTPUT_NAME})
    elseif(arg_EMBED_IN)
        set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}-module/${arg_OUTPUT_NAME}.rcc)
    else()
        set(output ${SUITE_DIR}/${arg_DESTINATION}/${arg_OUTPUT_NAME})
    endif()
    cmake_path(GET output PARENT_PATH output_folder)
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}-module)

    foreach(list STRINGS DIALOGS MENUS ACCELERATORS IMAGES)
        list(TRANSFORM arg_${list} PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
    endforeach()
    set(files "")
    set(file_sources "")
    foreach(spec IN LISTS arg_FILES)
        string(REGEX MATCH "^[^=]*=" entry ${spec})
        string(REGEX REPLACE "^[^=]*=" "" path ${spec})
        cmake_path(ABSOLUTE_PATH path)
        list(APPEND files ${entry}${path})
        list(APPEND file_sources ${path})
    endforeach()

    set(bundles "")
    foreach(manifest IN LISTS arg_IMAGES)
        _suite_draw_module_images(bundle ${manifest} ${work})
        list(APPEND bundles ${bundle})
    endforeach()

    add_custom_command(
        OUTPUT ${output}
        COMMAND ${SUITE_PYTHON} ${SUITE_RESOURCE_MODULE_SCRIPT}
                --folder ${work}/entries --list ${work}/entries.qrc
                --strings ${arg_STRINGS} --dialogs ${arg_DIALOGS} --menus ${arg_MENUS}
                --accelerators ${arg_ACCELERATORS} --bundles ${bundles} --files ${files}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${output_folder}
        COMMAND Qt6::rcc --binary --no-compress --output ${output} ${work}/entries.qrc
        DEPENDS ${SUITE_RESOURCE_MODULE_SCRIPT} ${arg_STRINGS} ${arg_DIALOGS} ${arg_MENUS}
                ${arg_ACCELERATORS} ${bundles} ${file_sources}
        COMMENT "Building the resource module ${arg_OUTPUT_NAME}"
        VERBATIM)
    if(arg_FOR_TESTS)
        add_custom_target(${name} DEPENDS ${output})
    elseif(arg_EMBED_IN)
        add_custom_target(${name} DEPENDS ${output})
        cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL
                                  _suite_embed_module [[${arg_EMBED_IN}]] [[${name}]] [[${output}]])")
    else()
        add_custom_target(${name} ALL DEPENDS ${output})
        add_dependencies(suite ${name})
    endif()
endfunction()

# Puts the module into the resource section of the program or library, once both are declared:
# an object of that one section, which the linker keeps as it is, unloaded.
function(_suite_embed_module target name module)
    set(object ${module}.o)
    add_custom_command(OUTPUT ${object}
        COMMAND ${CMAKE_OBJCOPY} --input-target=binary --output-target=elf64-x86-64
                --rename-section=.data=.kavrel.resources,contents,readonly ${module} ${object}
        DEPENDS ${module} ${name}
        COMMENT "Embedding the resource module ${name}"
        VERBATIM)
    add_custom_target(${name}_object DEPENDS ${object})
    add_dependencies(${target} ${name}_object)
    target_link_libraries(${target} PRIVATE ${object})
endfunction()

# Draws one manifest's pictures; `result` is the list of them that the asset generator writes.
function(_suite_draw_module_images result manifest work)
    cmake_path(GET manifest STEM stem)
    set(folder ${work}/${stem}-images)
    add_custom_command(
        OUTPUT ${folder}/images.qrc
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${folder}
        COMMAND ${CMAKE_COMMAND} -E env ${SUITE_TOOL_ENVIRONMENT}
                $<TARGET_FILE:assetgen> ${manifest} --output ${folder}
                --icons ${SUITE_ICON_THEME} --library ${SUITE_IMAGE_LIBRARY}
                --depfile ${folder}.d --depfile-target ${folder}/images.qrc
        DEPENDS assetgen ${manifest}
        DEPFILE ${folder}.d
        COMMENT "Drawing the images of ${stem}"
        VERBATIM)
    set(${result} ${folder}/images.qrc PARENT_SCOPE)
endfunction()
