include(${CMAKE_CURRENT_LIST_DIR}/../host_header_tree.cmake)
quorvane_host_header_tree(nlohmann_json::nlohmann_json nlohmann)
