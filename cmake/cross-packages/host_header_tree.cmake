# quorvane_host_header_tree(target folder): an interface target whose include
# directory holds only /usr/include/<folder>, linked in, so that a cross build
# can use a header-only library of the host without the rest of /usr/include.
function(quorvane_host_header_tree target folder)
  if(TARGET ${target})
    return()
  endif()
  set(tree ${CMAKE_BINARY_DIR}/host-headers/${folder})
  file(MAKE_DIRECTORY ${tree})
  file(CREATE_LINK /usr/include/${folder} ${tree}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${tree})
endfunction()
