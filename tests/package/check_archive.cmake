# Packs the Windows tree with its own CPack configuration into a folder of this
# test's own, then checks what the archive holds.
# Arguments: CPACK, WIN_BUILD, ARCHIVE (file name), WORK (a folder to use),
# VERSION (the project's, which README.txt's first line names).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/unpacked)

execute_process(COMMAND ${CPACK} --config ${WIN_BUILD}/CPackConfig.cmake -B ${WORK}
                RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
  message(FATAL_ERROR "cpack failed:\n${output}")
endif()
set(archive ${WORK}/${ARCHIVE})
if(NOT EXISTS ${archive})
  message(FATAL_ERROR "no ${ARCHIVE}; cpack said:\n${output}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${archive} RESULT_VARIABLE failed OUTPUT_VARIABLE listing)
if(failed)
  message(FATAL_ERROR "cannot list ${archive}")
endif()
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" entries "${listing}")
list(SORT entries)
if(NOT entries STREQUAL "README.txt;kestrune.exe")
  message(FATAL_ERROR "${ARCHIVE} holds [${entries}], not exactly [README.txt;kestrune.exe]")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${archive} WORKING_DIRECTORY ${WORK}/unpacked
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot unpack ${archive}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/unpacked/kestrune.exe ${WIN_BUILD}/src/kestrune.exe
                RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "the kestrune.exe in ${ARCHIVE} differs from ${WIN_BUILD}/src/kestrune.exe")
endif()
file(STRINGS ${WORK}/unpacked/README.txt first_line LIMIT_COUNT 1)
if(NOT first_line STREQUAL "Kestrune ${VERSION}")
  message(FATAL_ERROR "README.txt in ${ARCHIVE} begins [${first_line}], not [Kestrune ${VERSION}]")
endif()
file(REMOVE_RECURSE ${WORK})
