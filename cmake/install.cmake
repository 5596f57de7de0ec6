# Installing the game where desktop software lives, and its Debian package.
#
#   cmake --install build [--prefix /usr]     the files below, under the prefix
#   scripts/package.sh                        build/little-hangar_<version>_<arch>.deb
#
# <prefix>/bin/hangar                          the command line (headless runner, prefs, lint)
# <prefix>/libexec/little-hangar/hangar-window the window, which `hangar` starts
# <prefix>/share/little-hangar/content/        the scene content
# <prefix>/share/applications/little-hangar.desktop
# <prefix>/share/icons/hicolor/<N>x<N>/apps/little-hangar.png
# <prefix>/share/metainfo/<id>.metainfo.xml
#
# The programs find the content and the window from their own place (src/app/game_files.h),
# so the installed tree works wherever the prefix is, a package unpacked into any folder too.
include(GNUInstallDirs)

set(HANGAR_APP_ID "com.example.littlehangar" CACHE STRING "The game's application id (its store package name)")
set(HANGAR_HOMEPAGE "https://littlehangar.example" CACHE STRING "The game's home page; its screenshots/ hold the README's pictures")
set(HANGAR_RELEASE_DATE "2026-12-31")
set(HANGAR_INSTALL_PROGRAMDIR "${CMAKE_INSTALL_LIBEXECDIR}/little-hangar")
set(HANGAR_INSTALL_CONTENTDIR "${CMAKE_INSTALL_DATADIR}/little-hangar/content")

target_compile_definitions(hangar_app PRIVATE
  HANGAR_BUILD_DIR="$<TARGET_FILE_DIR:hangar>"
  HANGAR_INSTALL_BINDIR="${CMAKE_INSTALL_BINDIR}"
  HANGAR_INSTALL_PROGRAMDIR="${HANGAR_INSTALL_PROGRAMDIR}"
  HANGAR_INSTALL_CONTENTDIR="${HANGAR_INSTALL_CONTENTDIR}")

install(TARGETS hangar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${HANGAR_CONTENT_DIR}/ DESTINATION ${HANGAR_INSTALL_CONTENTDIR})

if(TARGET hangar-window)
  install(TARGETS hangar-window RUNTIME DESTINATION ${HANGAR_INSTALL_PROGRAMDIR})

  # The icon, drawn at build time by the game's own drawing from desktop/0-icon.json.
  set(HANGAR_DESKTOP_DIR ${CMAKE_CURRENT_LIST_DIR}/../desktop)
  add_executable(make_icon ${HANGAR_DESKTOP_DIR}/make_icon.cpp)
  hangar_layer_program(make_icon window)
  set(HANGAR_ICON_SIZES 16 22 24 32 48 64 128 256 512)
  set(HANGAR_ICONS)
  foreach(size ${HANGAR_ICON_SIZES})
    list(APPEND HANGAR_ICONS ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/little-hangar.png)
  endforeach()
  add_custom_command(OUTPUT ${HANGAR_ICONS}
    COMMAND make_icon ${HANGAR_DESKTOP_DIR}/0-icon.json ${CMAKE_BINARY_DIR}/icons ${HANGAR_ICON_SIZES}
    DEPENDS make_icon ${HANGAR_DESKTOP_DIR}/0-icon.json
    COMMENT "Drawing the icon")
  add_custom_target(hangar_icons ALL DEPENDS ${HANGAR_ICONS})
  install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

  install(FILES ${HANGAR_DESKTOP_DIR}/little-hangar.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${HANGAR_DESKTOP_DIR}/metainfo.xml.in ${CMAKE_BINARY_DIR}/${HANGAR_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${HANGAR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# The Debian package: the same files under /usr. Its dependencies are the shared
# libraries the programs link (found by dpkg-shlibdeps) and the font the labels use.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME little-hangar)
set(CPACK_PACKAGE_VENDOR "Little Hangar")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "children's game: build an airplane in the workshop")
set(CPACK_PACKAGE_DESCRIPTION "Little Hangar is a game for young children: the player builds an airplane in a
workshop, station by station, by dragging tools and parts to where the hint
arrows point, and watches it fly off at the end.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${HANGAR_HOMEPAGE})
set(CPACK_PACKAGE_CONTACT "Little Hangar maintainers <maintainers@littlehangar.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
