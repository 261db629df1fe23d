# The Debian package (cpack -G DEB in the build folder, or scripts/package.sh):
# the installed tree under /usr, stripped, with the dependencies that
# dpkg-shlibdeps finds, the manual pages and the documentation files, and
# the size it takes once installed.
set(KX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kovex)
set(KX_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${KX_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${KX_CHANGELOG_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(kx_changelog ALL DEPENDS ${KX_CHANGELOG_GZ})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${KX_CHANGELOG_GZ} DESTINATION ${KX_DOC_DIR})

file(READ ${CMAKE_SOURCE_DIR}/packaging/description.txt KX_DESCRIPTION)
string(STRIP "${KX_DESCRIPTION}" KX_DESCRIPTION)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kovex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The KOVEX Developers <kovex@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven text preparation suite on a PC text screen")
set(CPACK_PACKAGE_DESCRIPTION "${KX_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/KxDebInstalledSize.cmake)
include(CPack)

# Everything `cmake --install` and the package take, without the tests.
add_custom_target(kx_install_tree DEPENDS kovex pthkx edkx kx_man_pages kx_changelog)
# The analysis modules and the engine they load.
foreach(target frmkx kwkkx cdekx alfkx frqkx kxanalysis)
  if(TARGET ${target})
    add_dependencies(kx_install_tree ${target})
  endif()
endforeach()
# The command-line analyses, with the engine they link.
if(TARGET kxtext)
  add_dependencies(kx_install_tree kxtext)
endif()
