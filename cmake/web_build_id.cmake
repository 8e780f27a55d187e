# One name for one build of the browser program, the same in its .js, .wasm and .data: a digest of
# everything they are made from (the project's libraries, the entry point, the preloaded folders,
# the page's scripts). Written as a C++ source for the .wasm, a script for the .js (--pre-js) and a
# file for the .data (preloaded at /build-id); each is rewritten only when the name changes.
# usage: cmake -DLIST=inputs.txt -DDIRS="dir1|dir2" -DOUT=dir -P web_build_id.cmake
file(STRINGS "${LIST}" inputs)
string(REPLACE "|" ";" dirs "${DIRS}")
foreach(d IN LISTS dirs)
  file(GLOB_RECURSE found "${d}/*")
  list(SORT found)
  list(APPEND inputs ${found})
endforeach()
set(all "")
foreach(f IN LISTS inputs)
  if(EXISTS "${f}" AND NOT IS_DIRECTORY "${f}")
    file(SHA256 "${f}" h)
    string(APPEND all "${h}")
  endif()
endforeach()
string(SHA256 id "${all}")
string(SUBSTRING "${id}" 0 16 id)

function(write_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()
write_if_changed("${OUT}/build_id.cpp"
  "// Written by cmake/web_build_id.cmake.\nextern \"C\" const char* lull_build_id_wasm() { return \"${id}\"; }\n")
write_if_changed("${OUT}/build_id.js" "// Written by cmake/web_build_id.cmake.\nModule['lullBuild'] = '${id}';\n")
write_if_changed("${OUT}/build-id" "${id}")
