# Our own targets get strict warnings; third-party headers are included as SYSTEM.
function(magpie_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wnon-virtual-dtor -Wno-missing-field-initializers)
  # clang (the fuzz build) has no -Wshadow=local and would warn about it on every file.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
  # g++ 12 reports impossible overlaps in inlined std::string copies at -O2 (GCC bug 105651).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(MAGPIE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
