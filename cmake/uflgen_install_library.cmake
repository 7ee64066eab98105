# Installs a library of uflgen for programs outside this repository: the archive, its headers
# under include/uflgen/<name>/, its part of the exported CMake targets (uflgen::<name>) and its
# pkg-config file uflgen-<name>.pc.
#
# The libraries are static, and position-independent so that they link into shared objects such
# as a Python extension. Their interfaces are C++ classes, templates and inline constants with
# no promise of a stable binary interface, so a shared library would have to be rebuilt and
# renamed with every change anyway, and every program that uses one would carry the dependency.

set(UFLGEN_PKGCONFIG_TEMPLATE "${CMAKE_CURRENT_LIST_DIR}/uflgen-library.pc.in")
# Relative to the folder of the .pc files, so that the installed tree may be moved.
set(UFLGEN_PKGCONFIG_PREFIX "/prefix")
cmake_path(RELATIVE_PATH UFLGEN_PKGCONFIG_PREFIX
           BASE_DIRECTORY "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig")

# uflgen_install_library(<target> <name>), called after the library's target_link_libraries():
# the uflgen libraries it links become the Requires of its pkg-config file.
function(uflgen_install_library target name)
    set_target_properties(${target} PROPERTIES
        EXPORT_NAME ${name}
        OUTPUT_NAME uflgen-${name}
        POSITION_INDEPENDENT_CODE ON)
    target_compile_features(${target} PUBLIC cxx_std_20)
    install(TARGETS ${target} EXPORT uflgen-targets ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
    install(DIRECTORY include/ DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")

    set(library_name uflgen-${name})
    set(requires "")
    get_target_property(linked ${target} LINK_LIBRARIES)
    foreach(library IN LISTS linked)
        if(library MATCHES "^uflgen::(.+)$")
            list(APPEND requires uflgen-${CMAKE_MATCH_1})
        endif()
    endforeach()
    list(JOIN requires ", " requires)
    configure_file("${UFLGEN_PKGCONFIG_TEMPLATE}" "${CMAKE_CURRENT_BINARY_DIR}/${library_name}.pc"
                   @ONLY)
    install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${library_name}.pc"
            DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
endfunction()
