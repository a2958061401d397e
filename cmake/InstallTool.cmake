# The Qt-free half on its own (VOLTARIS_BUILD_GUI=OFF): voltaris-cli with the read-me and the
# licence in one folder, packed by `cpack` as a ZIP archive. Built for Windows, it is the
# voltaris-cli.exe of the release, which needs nothing but the system (see the toolchain file).
install(TARGETS voltaris-cli RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)

set(CPACK_PACKAGE_NAME "voltaris-cli")
set(CPACK_PACKAGE_VENDOR "Les développeurs de Voltaris")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Convertisseur de niveaux (dBu, dBV, dBm, volts, watts, déviation FM) en ligne de commande")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_GENERATOR "ZIP")
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
if(WIN32)
    set(tool_system "windows-${CMAKE_SYSTEM_PROCESSOR}")
else()
    set(tool_system "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
endif()
string(TOLOWER "${tool_system}" tool_system)
set(CPACK_PACKAGE_FILE_NAME "voltaris-cli-${CPACK_PACKAGE_VERSION}-${tool_system}")
include(CPack)
