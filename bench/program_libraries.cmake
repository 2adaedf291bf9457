# Writes the shared libraries that a program loads (its NEEDED entries) as
# linker options that make another program load exactly the same ones:
#   cmake -DPROGRAM=file -DOUT=file.rsp -P program_libraries.cmake
execute_process(COMMAND readelf -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "readelf could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" needed "${dynamic}")
set(options "-Wl,--no-as-needed")
foreach(entry IN LISTS needed)
  string(REGEX REPLACE ".*\\[([^]]+)\\]" "\\1" library "${entry}")
  string(APPEND options "\n-l:${library}")
endforeach()
# What the hello-world's own link adds after these is linked only where called.
string(APPEND options "\n-Wl,--as-needed")
file(WRITE ${OUT}.new "${options}\n")
# Written only when it changed, so the hello-world is linked again only then.
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
