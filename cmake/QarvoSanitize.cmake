# QARVO_SANITIZE builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang only, see the "sanitize" preset) and adds
# the libFuzzer targets of tests/fuzz. Every object also carries libFuzzer's
# coverage hooks, so the fuzzers are guided through the parsers' own code.
option(QARVO_SANITIZE "Build with AddressSanitizer, UndefinedBehaviorSanitizer and the fuzz targets" OFF)
if(QARVO_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QARVO_SANITIZE needs clang (libFuzzer): use the \"sanitize\" preset")
  endif()
  # An undefined-behaviour finding stops the program, so a test or fuzz run fails on it.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
                      -fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=address,undefined)
endif()
