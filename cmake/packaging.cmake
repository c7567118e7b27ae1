# `make package`: a Debian package of the installed files, its dependencies found from the
# libraries the program links. tools/build-package.sh builds it from a release build with
# Debian's hardening flags.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})

# The Debian revision comes from the top entry of the Debian changelog, which must be for this
# version: the package and its changelog never disagree.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog.Debian vantrelo_changelog_top LIMIT_COUNT 1)
if(NOT vantrelo_changelog_top MATCHES "^vantrelo \\(([^)-]+)-([0-9]+)\\) ")
    message(FATAL_ERROR "packaging/changelog.Debian: no version on its first line")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog.Debian is for ${CMAKE_MATCH_1}, not ${PROJECT_VERSION}")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})

set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scale calculator for model builders")
# CPack puts the summary above the long description; Debian wants every line under 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[Vantrelo converts a length between its real-world size and its size in a
model for a scale ratio such as 1 : 87. Lengths are typed in or pasted from
the clipboard, and results can be copied back; every conversion can be
recorded in a tab-separated log, and the ratio is kept from one run to the
next.

The interface is in German.]=])
set(CPACK_PACKAGE_CONTACT "Vantrelo developers <entwickler@vantrelo.de>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vantrelo.de/")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its X11 platform plugin at run time, so no library dependency names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme")
set(CPACK_STRIP_FILES ON)
include(CPack)
