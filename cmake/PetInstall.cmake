# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes of it.
include(GNUInstallDirs)

install(TARGETS deskpet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The companion programs, where the program looks for the copies it writes into its run directory
# (under ASCII names: the Debian tools do not follow non-ASCII file names).
install(PROGRAMS $<TARGET_FILE:pet_guard> DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/deskpet RENAME deskpet-guard)
install(PROGRAMS $<TARGET_FILE:pet_music> DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/deskpet RENAME deskpet-music)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/deskpet.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The icon in every size the asset generator draws, as the hicolor theme lays them out.
file(GLOB PET_ICONS ${PROJECT_SOURCE_DIR}/assets/icons/deskpet-*.png)
foreach(icon ${PET_ICONS})
    string(REGEX REPLACE ".*deskpet-([0-9]+)\\.png$" "\\1" size ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME deskpet.png)
endforeach()

set(CPACK_PACKAGE_NAME deskpet)
set(CPACK_PACKAGE_VENDOR "deskpet")
set(CPACK_PACKAGE_CONTACT "deskpet maintainers <maintainers@deskpet.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated desktop pet for X11")
set(CPACK_PACKAGE_DESCRIPTION "Tavi (澄禾若岚) and her clones walk, dance, sleep and climb on a transparent
overlay above the desktop. Feed her by dropping files on her bowl: they go to the trash.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://deskpet.invalid/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries it links come from dpkg-shlibdeps; the X platform plugin is loaded at run time, so it
# is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
