# Where `cmake --install` puts the program (GNUInstallDirs), and the two packages CPack builds from
# it: the Debian package of that layout, and the portable archive that keeps everything together.
include(GNUInstallDirs)

# One reverse-DNS id names the desktop entry, the icons and the AppStream component.
set(VOLTARIS_APP_ID "org.voltaris.Voltaris")
set(VOLTARIS_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
# The release's date, in the AppStream file and the manual pages, and in the Debian changelog.
set(VOLTARIS_RELEASE_DATE "2026-12-16")
set(VOLTARIS_CHANGELOG_DATE "Wed, 16 Dec 2026 00:00:00 +0000")
set(VOLTARIS_MAINTAINER "Les développeurs de Voltaris <voltaris@voltaris.org>"
    CACHE STRING "Maintainer of the Debian package, as \"Name <address>\"")

# The program finds its installed read-me at ../share/doc/voltaris/ from its own folder, whatever
# the prefix; GNUInstallDirs' DOCDIR would be named after the project, in capitals.
set(VOLTARIS_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/voltaris")

set(packaging_src "${PROJECT_SOURCE_DIR}/packaging")
set(packaging_out "${CMAKE_BINARY_DIR}/packaging")
configure_file(${packaging_src}/${VOLTARIS_APP_ID}.metainfo.xml.in
               ${packaging_out}/${VOLTARIS_APP_ID}.metainfo.xml @ONLY)
# Manual pages and changelog are installed compressed, without a name or time stamp in the gzip
# header, so that two builds give the same bytes.
find_program(VOLTARIS_GZIP gzip REQUIRED)
foreach(page voltaris.1 voltaris-cli.1)
    configure_file(${packaging_src}/${page}.in ${packaging_out}/${page} @ONLY)
endforeach()
configure_file(${packaging_src}/changelog ${packaging_out}/changelog @ONLY)
foreach(file voltaris.1 voltaris-cli.1 changelog)
    execute_process(COMMAND ${VOLTARIS_GZIP} -9nkf ${packaging_out}/${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# --- Modes ----------------------------------------------------------------------------------
# Every mode is set here, never left to the umask of whoever builds: folders 0755, files 0644,
# executables 0755. Under umask 000 the folders made on the way would otherwise be writable by all,
# and dpkg installs them so.
set(VOLTARIS_DIRECTORY_MODE
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(VOLTARIS_FILE_MODE OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(VOLTARIS_PROGRAM_MODE ${VOLTARIS_DIRECTORY_MODE})
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${VOLTARIS_DIRECTORY_MODE})
# The folders CPack makes itself: the staging tree's top ones and the archive's top folder.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${VOLTARIS_DIRECTORY_MODE})

# --- The installed layout -------------------------------------------------------------------
install(TARGETS voltaris voltaris-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        PERMISSIONS ${VOLTARIS_PROGRAM_MODE})
install(FILES ${packaging_src}/${VOLTARIS_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        PERMISSIONS ${VOLTARIS_FILE_MODE})
# The icon at every size drawn (resources/voltaris-<size>.png), each in the theme's folder for it.
file(GLOB icons CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/voltaris-*.png)
foreach(icon IN LISTS icons)
    if(icon MATCHES "/voltaris-([0-9]+)\\.png$")
        set(size ${CMAKE_MATCH_1})
        install(FILES ${icon}
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME ${VOLTARIS_APP_ID}.png
                PERMISSIONS ${VOLTARIS_FILE_MODE})
    endif()
endforeach()
# The same drawing as vectors, for desktops that scale icons themselves.
install(FILES ${PROJECT_SOURCE_DIR}/resources/voltaris.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${VOLTARIS_APP_ID}.svg
        PERMISSIONS ${VOLTARIS_FILE_MODE})
install(FILES ${packaging_out}/${VOLTARIS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        PERMISSIONS ${VOLTARIS_FILE_MODE})
install(FILES ${PROJECT_SOURCE_DIR}/resources/A_Lire.txt ${PROJECT_SOURCE_DIR}/LICENSE
              ${packaging_src}/copyright ${packaging_out}/changelog.gz
        DESTINATION ${VOLTARIS_DOCDIR}
        PERMISSIONS ${VOLTARIS_FILE_MODE})
install(FILES ${packaging_out}/voltaris.1.gz ${packaging_out}/voltaris-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        PERMISSIONS ${VOLTARIS_FILE_MODE})
install(FILES ${packaging_src}/voltaris-cli.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME voltaris-cli
        PERMISSIONS ${VOLTARIS_FILE_MODE})

# --- The portable layout: one folder, as the build folder is --------------------------------
# Only the archive installs it (a component of its own, left out of a plain install).
install(TARGETS voltaris voltaris-cli RUNTIME DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL
        PERMISSIONS ${VOLTARIS_PROGRAM_MODE})
install(FILES ${PROJECT_SOURCE_DIR}/resources/A_Lire.txt ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL
        PERMISSIONS ${VOLTARIS_FILE_MODE})

# --- Packages -------------------------------------------------------------------------------
set(CPACK_PACKAGE_NAME "voltaris")
set(CPACK_PACKAGE_VENDOR "Les développeurs de Voltaris")
set(CPACK_PACKAGE_CONTACT "${VOLTARIS_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${VOLTARIS_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "convertisseur de niveaux audio, radio et électronique (V, dBm, dBu, dBV, W)")
# The package's long description, as text: CPack would write a description file's apostrophes as
# XML entities.
file(READ "${packaging_src}/description.txt" VOLTARIS_DESCRIPTION)
set(CPACK_PACKAGE_DESCRIPTION "${VOLTARIS_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 0)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows' fonts are drawn with their metric-compatible Liberation stand-ins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# "Lisez-moi" opens the read-me through xdg-open when it is there, in a window of its own if not.
# Qt's own texts (the fields' right-click menu, standard buttons) are in French through its
# translations, 13 MB of every language; without them the program starts all the same, with those
# texts in English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Per generator: the archive installs the portable component alone, in one top folder.
configure_file(${PROJECT_SOURCE_DIR}/cmake/CPackProject.cmake.in
               ${packaging_out}/CPackProject.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${packaging_out}/CPackProject.cmake")
include(CPack)
