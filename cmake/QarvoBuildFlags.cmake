# The compile and link flags Debian builds its packages with (dpkg-buildflags,
# every hardening feature on): fortified C library calls, the stack
# protector, read-only relocations bound at start-up. Its -ffile-prefix-map
# keeps the checkout's folder out of the binaries, so that one commit builds
# the same bytes wherever it is checked out. The sanitizer build has its own.
if(NOT QARVO_SANITIZE)
  find_program(DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags REQUIRED)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${DPKG_BUILDFLAGS_PROGRAM} --get ${kind}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags_${kind} UNIX_COMMAND "${flags}")
  endforeach()
  add_compile_options(${flags_CPPFLAGS} ${flags_CXXFLAGS})
  add_link_options(${flags_LDFLAGS})
endif()
