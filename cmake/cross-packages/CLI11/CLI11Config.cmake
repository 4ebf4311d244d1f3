include(${CMAKE_CURRENT_LIST_DIR}/../host_header_tree.cmake)
quorvane_host_header_tree(CLI11::CLI11 CLI)
