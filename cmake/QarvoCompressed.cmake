# qarvo_compressed(TARGET INPUT OUTPUT): OUTPUT is INPUT compressed as Debian
# keeps documents and manual pages (best compression, no name or time stamp,
# so builds repeat), made by TARGET.
find_program(GZIP_PROGRAM gzip REQUIRED)
function(qarvo_compressed target input output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${input} > ${output}
    DEPENDS ${input}
    COMMENT "Compressing ${output}")
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
