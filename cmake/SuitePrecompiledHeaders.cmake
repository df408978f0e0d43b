# One precompiled header for QtCore and one for Widgets, reused by every target that links them.
# Such targets also get moc and rcc; the others are spared all three.

function(_suite_add_precompiled_header module)
    set(source ${PROJECT_BINARY_DIR}/precompiled/empty.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "")
    add_library(precompiled_${module} OBJECT ${source})
    target_link_libraries(precompiled_${module} PRIVATE Qt6::${module})
    target_precompile_headers(precompiled_${module} PRIVATE ${ARGN})
endfunction()

_suite_add_precompiled_header(Core <QtCore>)
_suite_add_precompiled_header(Widgets <QtCore> <QtGui> <QtWidgets>)

function(_suite_use_qt_tools name)
    _suite_reachable_targets(reachable ${name})
    if(Qt6::Widgets IN_LIST reachable)
        set(module Widgets)
    elseif(Qt6::Core IN_LIST reachable)
        set(module Core)
    else()
        return()
    endif()

    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
    # Without this, nothing of a target is compiled until all that it links has been built.
    set_target_properties(${name} PROPERTIES AUTOGEN_ORIGIN_DEPENDS OFF)
    if(NOT SUITE_FUZZING)
        target_precompile_headers(${name} REUSE_FROM precompiled_${module})
    endif()
endfunction()

# The targets whose headers `name` can use.
function(_suite_reachable_targets result name)
    get_target_property(pending ${name} LINK_LIBRARIES)
    set(seen "")
    while(pending)
        list(POP_FRONT pending next)
        if(TARGET ${next} AND NOT next IN_LIST seen)
            list(APPEND seen ${next})
            get_target_property(further ${next} INTERFACE_LINK_LIBRARIES)
            if(further)
                list(APPEND pending ${further})
            endif()
        endif()
    endwhile()
    set(${result} ${seen} PARENT_SCOPE)
endfunction()
