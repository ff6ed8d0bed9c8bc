# Run by the install: writes the desktop entry with the program's full path in the
# prefix the install goes to (QTOD_DESKTOP_BINDIR under it), quoted when it holds a
# blank, from the template QTOD_DESKTOP_SOURCE.
set(QTOD_EXEC "${CMAKE_INSTALL_PREFIX}/${QTOD_DESKTOP_BINDIR}/quarrytod")
if(QTOD_EXEC MATCHES " ")
  set(QTOD_EXEC "\"${QTOD_EXEC}\"")
endif()
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/quarrytod.desktop")
message(STATUS "Installing: ${entry}")
configure_file(${QTOD_DESKTOP_SOURCE} ${entry} @ONLY)
file(CHMOD ${entry} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
