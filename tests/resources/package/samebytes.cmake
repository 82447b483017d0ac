# Makes the package a second time from the same build, as the first was made
# (SOURCE_DATE_EPOCH fixed), and fails unless both files hold the same bytes.
# -DCPACK=<cpack> -DCPACK_CONFIG=... -DFIRST=<package file> -DFOLDER=<folder for the second>
file(REMOVE_RECURSE ${FOLDER})
execute_process(COMMAND ${CPACK} -G DEB -B ${FOLDER} --config ${CPACK_CONFIG}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the second package build failed: ${result}")
endif()
get_filename_component(name ${FIRST} NAME)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FIRST} ${FOLDER}/${name} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${FIRST} and ${FOLDER}/${name} differ")
endif()
file(REMOVE_RECURSE ${FOLDER})
