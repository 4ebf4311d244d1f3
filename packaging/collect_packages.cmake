# Gathers into DESTINATION the packages CPack wrote into each folder of MADE
# (the files at its top; CPack keeps its work in a subfolder), with their
# SHA-256 sums in SHA256SUMS as `sha256sum -c` reads them.
#
#   cmake -DMADE="folder;..." -DDESTINATION=folder -P collect_packages.cmake
file(REMOVE_RECURSE ${DESTINATION})
file(MAKE_DIRECTORY ${DESTINATION})
set(sums "")
foreach(folder IN LISTS MADE)
  file(GLOB packages LIST_DIRECTORIES false ${folder}/*)
  if(NOT packages)
    message(FATAL_ERROR "CPack wrote no package into ${folder}")
  endif()
  foreach(package IN LISTS packages)
    cmake_path(GET package FILENAME name)
    if(EXISTS ${DESTINATION}/${name})
      message(FATAL_ERROR "Two packages are named ${name}")
    endif()
    file(COPY ${package} DESTINATION ${DESTINATION})
    file(SHA256 ${package} sum)
    string(APPEND sums "${sum}  ${name}\n")
  endforeach()
endforeach()
file(WRITE ${DESTINATION}/SHA256SUMS "${sums}")
