# Cross-compiling for Windows x86-64 with Debian's mingw-w64. The posix thread model is the one
# whose C++ library has std::mutex and std::thread, which Qt needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER /usr/bin/${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER /usr/bin/${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER /usr/bin/${mingw_triplet}-windres)
set(CMAKE_AR /usr/bin/${mingw_triplet}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${mingw_triplet}-gcc-ranlib-posix CACHE FILEPATH "")
# Headers and libraries only from the Windows side, never the Linux ones: Qt then takes the zlib,
# PCRE, PNG, FreeType and HarfBuzz that its source brings.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
