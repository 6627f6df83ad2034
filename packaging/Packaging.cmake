# Desktop integration and the Debian package: the desktop entry, the AppStream metainfo and the
# icon are installed beside the program, and CPack builds a .deb from the installed tree.
# Included from the top-level CMakeLists.txt after the targets; it only installs and packages.

set(BREVANTA_ICON_SIZES 16 32 48 64 128 256)

set(packaging_dir ${CMAKE_CURRENT_LIST_DIR})

install(FILES ${packaging_dir}/${BREVANTA_DESKTOP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/${BREVANTA_DESKTOP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_dir}/icons/brevanta.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${BREVANTA_DESKTOP_ID}.svg)
foreach(size IN LISTS BREVANTA_ICON_SIZES)
    install(FILES ${packaging_dir}/icons/brevanta-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${BREVANTA_DESKTOP_ID}.png)
endforeach()

# `cpack -G DEB` in the build tree makes the Debian package.
set(BREVANTA_PACKAGE_MAINTAINER "The Brevanta developers <developers@brevanta.org>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brevanta)
set(CPACK_PACKAGE_VENDOR "The Brevanta developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "A photograph of a 9 x 9 board fills the window, four coloured pawns stand
beside it, and every piece and wall is dragged freely with the mouse. A button
adds a wall, a double-click turns it, and the printed rules can be laid over
the board. There are no turns and no rule checks: the players keep to the rules
themselves, as at a real table.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://brevanta.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BREVANTA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# dpkg-shlibdeps (from dpkg-dev) works out the Qt 6 and C++ runtime packages from the program.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Tahoma-compatible face the captions are drawn in, a fallback for everything else, and
# Qt's Wayland platform, without which the program runs through XWayland on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, fonts-dejavu-core, qt6-wayland")
# `package_source` packs the sources without the version control data or build trees.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build[^/]*/")
include(CPack)
