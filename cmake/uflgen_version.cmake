# The target uflgen_version: the generated header uflgen_version.h, for the programs, the Python
# module and their tests. It is not installed, so no exported library may link it.
configure_file("${CMAKE_CURRENT_LIST_DIR}/uflgen_version.h.in"
               "${PROJECT_BINARY_DIR}/generated/uflgen_version.h" @ONLY)
add_library(uflgen_version INTERFACE)
target_include_directories(uflgen_version INTERFACE "${PROJECT_BINARY_DIR}/generated")
