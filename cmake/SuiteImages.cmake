# Images are drawn when building, from manifests; src/tools/assetgen/README.md describes those.

find_path(SUITE_ICON_THEME index.theme PATHS /usr/share/icons/breeze NO_DEFAULT_PATH REQUIRED)
set(SUITE_IMAGE_LIBRARY ${PROJECT_SOURCE_DIR}/src/tools/assetgen/library)

# suite_add_images(target manifest [BUNDLE path] [FINISH script files...])
#
# Compiles the manifest's images and files into `target`, as resources that are registered while
# it is loaded. With BUNDLE they go into a binary resource file at `path` in the suite's tree
# instead. "<binary folder>/<manifest's stem>-images" holds the single pictures. FINISH runs a
# Python script on the given files and the list of resources (a .qrc), to which it may add.
function(suite_add_images target manifest)
    cmake_parse_arguments(arg "" "BUNDLE" "FINISH" ${ARGN})
    cmake_path(ABSOLUTE_PATH manifest)
    cmake_path(GET manifest STEM stem)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${stem}-images)

    if(arg_BUNDLE)
        set(output ${SUITE_DIR}/${arg_BUNDLE})
        set(rcc_options --binary)
    else()
        set(output ${folder}.cpp)
        set(rcc_options --name ${target}_${stem})
    endif()
    cmake_path(GET output PARENT_PATH output_folder)

    set(finish "")
    if(arg_FINISH)
        list(TRANSFORM arg_FINISH PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
        set(finish COMMAND ${SUITE_PYTHON} ${arg_FINISH} ${folder}/images.qrc)
    endif()

    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${output_folder}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${folder}
        COMMAND ${CMAKE_COMMAND} -E env ${SUITE_TOOL_ENVIRONMENT}
                $<TARGET_FILE:assetgen> ${manifest} --output ${folder}
                --icons ${SUITE_ICON_THEME} --library ${SUITE_IMAGE_LIBRARY}
                --depfile ${folder}.d --depfile-target ${output}
        ${finish}
        COMMAND Qt6::rcc ${rcc_options} --no-zstd --output ${output} ${folder}/images.qrc
        DEPENDS assetgen ${manifest} ${arg_FINISH}
        DEPFILE ${folder}.d
        COMMENT "Drawing the images of ${stem}"
        VERBATIM)
    set_source_files_properties(${output} PROPERTIES SKIP_AUTOGEN ON SKIP_PRECOMPILE_HEADERS ON)
    target_sources(${target} PRIVATE ${output})
endfunction()
