# The download: one ZIP archive holding kestrune.exe and a short README.txt,
# made by the `package` target of a Windows build (CPack). The native tree
# instead gets the test that checks the archive of the Windows tree.
set(KESTRUNE_VERSION 1.1)

if(WIN32)
  # The text goes out with Windows line ends, for every editor that opens it.
  configure_file(${PROJECT_SOURCE_DIR}/docs/README.txt ${PROJECT_BINARY_DIR}/package/README.txt
                 @ONLY NEWLINE_STYLE WIN32)
  install(TARGETS kestrune RUNTIME DESTINATION . COMPONENT program)
  install(FILES ${PROJECT_BINARY_DIR}/package/README.txt DESTINATION . COMPONENT program)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME kestrune)
  set(CPACK_PACKAGE_VERSION ${KESTRUNE_VERSION})
  set(CPACK_PACKAGE_FILE_NAME kestrune-${KESTRUNE_VERSION}-win32)
  # The two files at the archive's top, and nothing installed by any other
  # part of the build.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};program;/")
  include(CPack)
else()
  add_subdirectory(tests/package)
endif()
