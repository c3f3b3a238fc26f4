# Our own targets get strict warnings; third-party headers are included as SYSTEM.
function(magpie_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers)
  if(MAGPIE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
