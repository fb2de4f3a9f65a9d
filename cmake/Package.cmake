# `make package` (the `package` target): the install layout above as a Debian package,
# bulwark_<version>_amd64.deb, with its version read from git when cpack runs
# (cmake/PackageVersion.cmake) and its library dependencies computed by dpkg-shlibdeps.
set(BULWARK_MAINTAINER "Bulwark developers <bulwark@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bulwark)
set(CPACK_PACKAGE_VENDOR "The Bulwark developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trench-battle strategy game")
set(CPACK_PACKAGE_DESCRIPTION
    "A single-player strategy game fought over trench lines. Money comes in\n\
every second; spend it to send soldiers of five kinds up the field and to\n\
fire bomb strikes, hold trenches and point them at the next trench or the\n\
enemy's tower. The first tower to fall ends the battle. Cards won from\n\
chests unlock and strengthen the army for the stages that follow.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BULWARK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens the GL and EGL libraries at run time, where dpkg-shlibdeps cannot see them,
# and the window cannot open without them; the font falls back to a plain built-in one.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)

set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/PackageVersion.cmake)
configure_file(${PROJECT_SOURCE_DIR}/cmake/PackageVersion.cmake.in ${CMAKE_BINARY_DIR}/PackageVersion.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageDocs.cmake)

include(CPack)
