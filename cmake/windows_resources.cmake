# Windows resources of an executable: the program's icon, at all its sizes, for Explorer, the
# Start menu and the taskbar, and a version block with the product's name and version for the
# file's properties.
set(VANTRELO_ICO ${PROJECT_BINARY_DIR}/windows/vantrelo.ico)
include_guard(GLOBAL)

file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/windows)
add_custom_command(OUTPUT ${VANTRELO_ICO}
    COMMAND $<TARGET_FILE:icon_pixels> ${VANTRELO_ICO} ${VANTRELO_ICON_PNGS}
    DEPENDS icon_pixels ${VANTRELO_ICON_PNGS}
    COMMENT "Putting the icon PNGs into a Windows icon file"
    VERBATIM)
add_custom_target(windows_icon DEPENDS ${VANTRELO_ICO})

# vantrelo_windows_resources(TARGET DESCRIPTION FILE_NAME)
function(vantrelo_windows_resources target description file_name)
    set(VANTRELO_RC_DESCRIPTION ${description})
    set(VANTRELO_RC_FILE_NAME ${file_name})
    set(VANTRELO_RC_ICON ${VANTRELO_ICO})
    # The version as four numbers for the binary fields: 1.10 is 1,10,0,0.
    set(numbers ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR})
    foreach(part PATCH TWEAK)
        if("${PROJECT_VERSION_${part}}" STREQUAL "")
            list(APPEND numbers 0)
        else()
            list(APPEND numbers ${PROJECT_VERSION_${part}})
        endif()
    endforeach()
    list(JOIN numbers "," VANTRELO_RC_VERSION_NUMBERS)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/resources.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    # windres reads the icon when the resource is compiled.
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${VANTRELO_ICO})
    add_dependencies(${target} windows_icon)
endfunction()
