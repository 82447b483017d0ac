# cmake -DMARKER=<file> -DPACKAGE=<name> -P removetestinstall.cmake
# Removes the package only when the marker shows that a test installed it.
if(EXISTS ${MARKER})
  execute_process(COMMAND dpkg -r ${PACKAGE} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg -r ${PACKAGE} failed")
  endif()
  file(REMOVE ${MARKER})
endif()
