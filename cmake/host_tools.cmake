# In a cross build the tools that run while the program is built are built for the building
# machine, in a CMake project of their own with this machine's compiler and Qt, and imported here
# under the names the native build gives them.
include(ExternalProject)
set(host_tools_dir ${PROJECT_BINARY_DIR}/host-tools)
ExternalProject_Add(host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/icon_pixels
    BINARY_DIR ${host_tools_dir}
    # Nothing of the cross build's toolchain reaches this one: an empty toolchain file keeps the
    # compiler of the environment (the host's) and Debian's own Qt.
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=
               -DVANTRELO_WERROR=${VANTRELO_WERROR}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${host_tools_dir}/icon_pixels)
add_executable(icon_pixels IMPORTED GLOBAL)
set_target_properties(icon_pixels PROPERTIES IMPORTED_LOCATION ${host_tools_dir}/icon_pixels)
add_dependencies(icon_pixels host_tools)
