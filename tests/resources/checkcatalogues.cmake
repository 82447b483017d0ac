# Checks that every catalogue translates every message of the template:
# cmake -DTEMPLATE=<pot> -DPO_DIR=<folder of the .po files> -P checkcatalogues.cmake
find_program(MSGCMP_PROGRAM msgcmp REQUIRED)
if(NOT EXISTS "${TEMPLATE}")
  message(FATAL_ERROR "No message template at ${TEMPLATE}: build the project first")
endif()
file(GLOB catalogues "${PO_DIR}/*.po")
if(NOT catalogues)
  message(FATAL_ERROR "No catalogues in ${PO_DIR}")
endif()
set(incomplete)
foreach(catalogue IN LISTS catalogues)
  # Untranslated and fuzzy messages count as missing.
  execute_process(COMMAND ${MSGCMP_PROGRAM} ${catalogue} ${TEMPLATE} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    get_filename_component(name ${catalogue} NAME)
    list(APPEND incomplete ${name})
  endif()
endforeach()
if(incomplete)
  message(FATAL_ERROR "Incomplete catalogues: ${incomplete}. "
                      "Run: cmake --build <build folder> --target update-translations, then translate.")
endif()
