# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes of it.
include(GNUInstallDirs)

# The shipped programs bind every symbol at load time, so their relocations become read-only afterwards
# (full RELRO, as Debian's hardening asks).
foreach(program deskpet pet_guard pet_music)
    target_link_options(${program} PRIVATE LINKER:-z,now)
endforeach()

install(TARGETS deskpet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The companion programs, where the program looks for the copies it writes into its run directory
# (under ASCII names: the Debian tools do not follow non-ASCII file names).
install(PROGRAMS $<TARGET_FILE:pet_guard> DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/deskpet RENAME deskpet-guard)
install(PROGRAMS $<TARGET_FILE:pet_music> DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/deskpet RENAME deskpet-music)
# Stripped the way Debian strips (also what the symbols and the compiler's notes leave behind), when the
# install asks for it: `cmake --install --strip`, and cpack through CPACK_STRIP_FILES. install(PROGRAMS)
# alone never strips, so the companion programs are stripped here too.
install(CODE "
if(CMAKE_INSTALL_DO_STRIP)
    foreach(program bin/deskpet libexec/deskpet/deskpet-guard libexec/deskpet/deskpet-music)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment --remove-section=.note
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()
")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/deskpet.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The manual page and the changelog, compressed as Debian wants them (gzip -9n: no name, no time stamp, so
# the same source gives the same bytes); built with the program, so every build that installs has them.
set(PET_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)
foreach(doc deskpet.1 changelog)
    add_custom_command(OUTPUT ${PET_PACKAGING_OUT}/${doc}.gz
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${PET_PACKAGING_OUT}
                       COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/${doc} > ${PET_PACKAGING_OUT}/${doc}.gz
                       DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${doc} VERBATIM)
endforeach()
add_custom_target(pet_packaging_docs DEPENDS ${PET_PACKAGING_OUT}/deskpet.1.gz ${PET_PACKAGING_OUT}/changelog.gz)
add_dependencies(deskpet pet_packaging_docs)
install(FILES ${PET_PACKAGING_OUT}/deskpet.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PET_PACKAGING_OUT}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The help page, which the program opens in the user's browser from here (../share/doc/deskpet/help/
# beside the program).
install(FILES ${PROJECT_SOURCE_DIR}/docs/help/help.zh.html ${PROJECT_SOURCE_DIR}/docs/help/help.en.html
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/help)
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
# The long description as Debian shows it: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Tavi (澄禾若岚) and her clones walk, dance, sleep and climb on a
transparent overlay above the desktop. Feed her by dropping files on her bowl:
they go to the trash.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://deskpet.invalid/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# An X11 program, not a game: it keeps the user company while the desktop is used.
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
# The libraries it links come from dpkg-shlibdeps; the X platform plugin is loaded at run time, so it
# is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
