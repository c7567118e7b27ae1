# What Windows reads from the executables and the setup alike: the program's icon at all its sizes
# (for Explorer, the Start menu and the taskbar), a version block with the product's name and
# version (for the file's properties), the application manifest, the application's identity for
# the taskbar and the name of the mark a running installed copy holds. Included once, by the top
# CMakeLists.txt; any folder's executables then call vantrelo_windows_resources().
include_guard(GLOBAL)

# The version as the four numbers of Windows' binary version fields: 1.10 is 1.10.0.0, 1.10.1 is
# 1.10.1.0. The version blocks write them with commas, the setup with points.
set(VANTRELO_VERSION_NUMBERS ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR})
foreach(part PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
        list(APPEND VANTRELO_VERSION_NUMBERS 0)
    else()
        list(APPEND VANTRELO_VERSION_NUMBERS ${PROJECT_VERSION_${part}})
    endif()
endforeach()

# One taskbar button, pinned item and jump list for the program's windows and the Start menu's
# entry.
set(VANTRELO_APP_ID "Vantrelo.Rechner")
# A named mutex that an installed copy holds while it runs; the setup and the uninstaller wait
# for it to go.
set(VANTRELO_RUNNING_MARK "Vantrelo.Laeuft")

set(VANTRELO_ICO ${PROJECT_BINARY_DIR}/windows/vantrelo.ico)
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
    set(VANTRELO_RC_MANIFEST ${PROJECT_SOURCE_DIR}/packaging/windows/vantrelo.manifest)
    list(JOIN VANTRELO_VERSION_NUMBERS "," VANTRELO_RC_VERSION_NUMBERS)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/resources.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    # windres reads the icon and the manifest when the resource is compiled.
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${VANTRELO_ICO};${VANTRELO_RC_MANIFEST}")
    add_dependencies(${target} windows_icon)
endfunction()
