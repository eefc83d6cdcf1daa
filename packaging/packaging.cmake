# Installation layout and the Debian package (scripts/package). The host finds data/app.so beside itself,
# in the build tree as in /usr/lib/quillmere-provider; /usr/bin/quillmere-provider links to it.
include(GNUInstallDirs)

set(QUILLMERE_INSTALL_APP_DIR ${CMAKE_INSTALL_LIBDIR}/quillmere-provider)
set(QUILLMERE_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quillmere-provider)

install(TARGETS quillmere_provider_app RUNTIME DESTINATION ${QUILLMERE_INSTALL_APP_DIR})
install(TARGETS app LIBRARY DESTINATION ${QUILLMERE_INSTALL_APP_DIR}/data)
install(TARGETS quillmere_content_server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(packagingBuildDir ${PROJECT_BINARY_DIR}/packaging)
file(RELATIVE_PATH launcherTarget /${CMAKE_INSTALL_BINDIR} /${QUILLMERE_INSTALL_APP_DIR}/quillmere_provider_app)
file(MAKE_DIRECTORY ${packagingBuildDir})
file(CREATE_LINK ${launcherTarget} ${packagingBuildDir}/quillmere-provider SYMBOLIC)
install(FILES ${packagingBuildDir}/quillmere-provider DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian wants man pages and the changelog compressed, reproducibly (-n: no name or time stamp).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(packagingSourceDir ${PROJECT_SOURCE_DIR}/packaging)
foreach(compressed quillmere_content_server.1 changelog)
    add_custom_command(OUTPUT ${packagingBuildDir}/${compressed}.gz
        COMMAND ${GZIP_PROGRAM} -9n -c ${packagingSourceDir}/${compressed} > ${packagingBuildDir}/${compressed}.gz
        DEPENDS ${packagingSourceDir}/${compressed} VERBATIM)
endforeach()
add_custom_target(packaging_files ALL DEPENDS
    ${packagingBuildDir}/quillmere_content_server.1.gz ${packagingBuildDir}/changelog.gz)
install(FILES ${packagingBuildDir}/quillmere_content_server.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packagingBuildDir}/changelog.gz ${packagingSourceDir}/copyright
        DESTINATION ${QUILLMERE_PACKAGE_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/content_server/systemd/quillmere-content-server.service
        DESTINATION ${QUILLMERE_PACKAGE_DOC_DIR}/examples)

install(FILES ${packagingSourceDir}/org.quillmere.Provider.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packagingSourceDir}/org.quillmere.Provider.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${packagingSourceDir}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmere-provider)
set(CPACK_PACKAGE_VERSION ${QUILLMERE_PRODUCT_VERSION})
set(CPACK_PACKAGE_VENDOR Quillmere)
set(CPACK_PACKAGE_CONTACT "Quillmere maintainers <maintainers@quillmere.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "authoring tool of a church-school curriculum service")
set(CPACK_PACKAGE_DESCRIPTION "Providers sign in and write the curricula, units, lessons and documents of\n\
the curriculum service. Includes quillmere_content_server, a content server\n\
that one desktop runs in-process and several desktops can share over HTTPS.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The private library in /usr/lib/quillmere-provider/data is found by path, not by the dynamic linker.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_INSTALL_PREFIX}/${QUILLMERE_INSTALL_APP_DIR}/data)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
