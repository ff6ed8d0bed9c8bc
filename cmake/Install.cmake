# Installing the game as a packaged game.
#
#   cmake --install build --prefix P    P/bin: the program and the designers' tools;
#                                       P/share/quarrytod: the pictures, help file and
#                                       levels; the desktop entry, icons, manual pages
#                                       and metadata under P/share.
#   cpack -G DEB (in build)             quarrytod_<version>_<arch>.deb in the Debian
#                                       games layout: /usr/games and
#                                       /usr/share/games/quarrytod.
#
# Both layouts come from the same rules: the package installs the component "deb",
# which a plain install leaves out. The program finds its share folder from its own
# place in either layout.

set(QTOD_VERSION 1.1)
set(QTOD_MAINTAINER "Quarrytod developers <quarrytod@example.org>")
set(QTOD_PACKAGING_SOURCE ${CMAKE_SOURCE_DIR}/packaging)
set(QTOD_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(QTOD_ICON_SIZES 16 32 48 64 128 256)
set(QTOD_TOOLS qtod_levelcheck qtod_levelsolve qtod_planepng)
set(QTOD_MAN_PAGES quarrytod.6 qtod_levelcheck.6 qtod_levelsolve.6 qtod_planepng.6)
set(QTOD_METAINFO org.quarrytod.quarrytod.metainfo.xml)

# The data: the twelve plane files the build makes, the help text and the levels as
# they come with the game (never what a developer saved into build/run meanwhile).
set(QTOD_PLANE_FILES)
foreach(picture opnscrn ttlscrn sprsheet)
  foreach(plane 1 2 3 4)
    list(APPEND QTOD_PLANE_FILES ${QTOD_RUN_DIR}/${picture}.bp${plane})
  endforeach()
endforeach()
file(GLOB QTOD_SHIPPED_LEVELS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/levels/TOD??.SCR
     ${CMAKE_SOURCE_DIR}/assets/levels/TOD??.HNT)
set(QTOD_DATA_FILES ${QTOD_PLANE_FILES} ${CMAKE_SOURCE_DIR}/assets/help/QTODH.DTA
                    ${QTOD_SHIPPED_LEVELS})

# Made by the build: the icons from the Player's sprite, and for the package the
# manual pages and the changelog compressed as Debian wants them.
find_program(QTOD_GZIP gzip REQUIRED)
file(GLOB QTOD_ART_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/*)
set(QTOD_PACKAGING_OUTPUTS)
foreach(size ${QTOD_ICON_SIZES})
  set(icon ${QTOD_PACKAGING_OUT}/icons/${size}x${size}/quarrytod.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QTOD_PACKAGING_OUT}/icons/${size}x${size}
    COMMAND qtod_planepng --icon ${QTOD_RUN_DIR} ${icon} ${size}
    DEPENDS qtod_planepng ${QTOD_ART_SOURCES}
    COMMENT "Making the ${size} by ${size} icon"
    VERBATIM)
  list(APPEND QTOD_PACKAGING_OUTPUTS ${icon})
endforeach()
configure_file(${QTOD_PACKAGING_SOURCE}/changelog ${QTOD_PACKAGING_OUT}/deb/changelog @ONLY)
foreach(page ${QTOD_MAN_PAGES})
  add_custom_command(
    OUTPUT ${QTOD_PACKAGING_OUT}/deb/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${QTOD_PACKAGING_SOURCE}/${page} ${QTOD_PACKAGING_OUT}/deb/
    COMMAND ${QTOD_GZIP} -9nf ${QTOD_PACKAGING_OUT}/deb/${page}
    DEPENDS ${QTOD_PACKAGING_SOURCE}/${page}
    VERBATIM)
  list(APPEND QTOD_PACKAGING_OUTPUTS ${QTOD_PACKAGING_OUT}/deb/${page}.gz)
endforeach()
add_custom_command(
  OUTPUT ${QTOD_PACKAGING_OUT}/deb/changelog.gz
  COMMAND ${QTOD_GZIP} -9nkf ${QTOD_PACKAGING_OUT}/deb/changelog
  DEPENDS ${QTOD_PACKAGING_OUT}/deb/changelog
  VERBATIM)
list(APPEND QTOD_PACKAGING_OUTPUTS ${QTOD_PACKAGING_OUT}/deb/changelog.gz)
add_custom_target(packaging_files ALL DEPENDS ${QTOD_PACKAGING_OUTPUTS})
# The icons are cut from the sprite sheet the run directory's step makes.
add_dependencies(packaging_files rundir)

# Every file of the game into one layout; the component "deb" is the package's.
function(qtod_install_layout component bindir datadir)
  set(only)
  if(component STREQUAL "deb")
    set(only EXCLUDE_FROM_ALL)
  endif()
  install(TARGETS quarrytod ${QTOD_TOOLS} RUNTIME DESTINATION ${bindir}
          COMPONENT ${component} ${only})
  install(FILES ${QTOD_DATA_FILES} DESTINATION ${datadir} COMPONENT ${component} ${only})
  # The desktop entry names the program by its full path as installed, so a menu
  # whose PATH lacks the folder (root's lacks /usr/games) starts it all the same.
  install(CODE "set(QTOD_DESKTOP_BINDIR ${bindir})
                set(QTOD_DESKTOP_SOURCE ${QTOD_PACKAGING_SOURCE}/quarrytod.desktop.in)"
          COMPONENT ${component} ${only})
  install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake COMPONENT ${component} ${only})
  install(FILES ${QTOD_PACKAGING_SOURCE}/${QTOD_METAINFO} DESTINATION share/metainfo
          COMPONENT ${component} ${only})
  foreach(size ${QTOD_ICON_SIZES})
    install(FILES ${QTOD_PACKAGING_OUT}/icons/${size}x${size}/quarrytod.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps COMPONENT ${component} ${only})
  endforeach()
  foreach(page ${QTOD_MAN_PAGES})
    if(component STREQUAL "deb")
      install(FILES ${QTOD_PACKAGING_OUT}/deb/${page}.gz DESTINATION share/man/man6
              COMPONENT deb EXCLUDE_FROM_ALL)
    else()
      install(FILES ${QTOD_PACKAGING_SOURCE}/${page} DESTINATION share/man/man6
              COMPONENT ${component})
    endif()
  endforeach()
  if(component STREQUAL "deb")
    install(FILES ${QTOD_PACKAGING_SOURCE}/copyright ${QTOD_PACKAGING_OUT}/deb/changelog.gz
            DESTINATION share/doc/quarrytod COMPONENT deb EXCLUDE_FROM_ALL)
  endif()
endfunction()

qtod_install_layout(game bin share/quarrytod)
qtod_install_layout(deb games share/games/quarrytod)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarrytod)
set(CPACK_PACKAGE_VERSION ${QTOD_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quarrytod developers")
set(CPACK_PACKAGE_CONTACT ${QTOD_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "action puzzle game of digging and gold hunting")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Steer a small figure through boards of 40 by 40 tiles and collect all the gold
while enemies chase you; then climb the exit ladders that appear. Dig holes in
brick to trap the enemies, walk through walls with a wall-walk charge, and use
teleporters, catwalks and ladders to reach every piece of gold.

Fifteen boards come with the game, and its level editor changes them and makes
new ones, kept in the player's own folder.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};quarrytod;deb;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_QTOD_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/StripPackage.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
