# The download: one ZIP archive holding kestrune.exe and a short README.txt,
# made by the `package` target of the Windows build (CPack), and the test of
# what that archive holds.
if(NOT WIN32)
  return()
endif()

# The text goes out with Windows line ends, for every editor that opens it.
configure_file(${PROJECT_SOURCE_DIR}/docs/README.txt ${PROJECT_BINARY_DIR}/package/README.txt
               @ONLY NEWLINE_STYLE WIN32)
install(TARGETS kestrune RUNTIME DESTINATION . COMPONENT program)
install(FILES ${PROJECT_BINARY_DIR}/package/README.txt DESTINATION . COMPONENT program)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kestrune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME kestrune-${PROJECT_VERSION}-win32)
# The two files at the archive's top, and nothing installed by any other part
# of the build.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};program;/")
include(CPack)

# Exactly kestrune.exe and README.txt, and the exe the very one that was built.
add_test(NAME package.Archive
         COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND} -DWIN_BUILD=${PROJECT_BINARY_DIR}
                 -DARCHIVE=kestrune-${PROJECT_VERSION}-win32.zip -DVERSION=${PROJECT_VERSION} -DWORK=${PROJECT_BINARY_DIR}/package/archive-test
                 -P ${PROJECT_SOURCE_DIR}/tests/package/check_archive.cmake)
