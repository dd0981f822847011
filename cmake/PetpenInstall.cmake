# `cmake --install` lays PetPen out as a Linux application (FHS and freedesktop): the program in
# bin, its assets in share/petpen/assets (found from the program's own place, so a staged or moved
# tree runs as it is), a .desktop entry, hicolor icons and AppStream metadata. CPack makes a .deb
# of the same tree with its shared-library dependencies worked out by dpkg-shlibdeps.
include(GNUInstallDirs)

set(PETPEN_APP_ID app.petpen.PetPen)
set(petpen_packaging ${PROJECT_SOURCE_DIR}/packaging/linux)

install(TARGETS petpen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PETPEN_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/petpen/assets)
install(FILES ${petpen_packaging}/${PETPEN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${petpen_packaging}/${PETPEN_APP_ID}.metainfo.xml
               ${CMAKE_CURRENT_BINARY_DIR}/${PETPEN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${PETPEN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(icon IN ITEMS "128;${petpen_packaging}/icon-128.png" "192;${PROJECT_SOURCE_DIR}/app/web/page/icons/icon-192.png"
                      "256;${PETPEN_ASSETS_DIR}/Icons/petpen.png" "512;${PROJECT_SOURCE_DIR}/app/web/page/icons/icon-512.png")
  list(GET icon 0 size)
  list(GET icon 1 file)
  install(FILES ${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${PETPEN_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME petpen)
set(CPACK_PACKAGE_VENDOR "PetPen")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual 3D pet game: a pen of cartoon pets that merge")
set(CPACK_PACKAGE_CONTACT "PetPen <petpen@users.noreply.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens EGL at run time, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1")
# Notifications go through notify-send; the user's service manager brings them to a closed game.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libnotify-bin, systemd")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "zenity")
set(CPACK_STRIP_FILES ON)
include(CPack)
