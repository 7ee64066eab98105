# Declares a library of uflgen and installs it for programs outside this repository: the archive,
# its headers under include/uflgen/<name>/, its part of the exported CMake targets
# (uflgen::<name>) and its pkg-config file uflgen-<name>.pc.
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

# uflgen_library(<name> [PUBLIC <library>...] [PRIVATE <library>...] SOURCES <file>...), in the
# library's folder, whose include/uflgen/<name>/ holds the public headers: the target
# uflgen_<name>, used as uflgen::<name> here and in an installed tree. The sources are listed
# one a line; the uflgen libraries it links become the Requires of its pkg-config file.
function(uflgen_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE;SOURCES")
    set(target uflgen_${name})
    add_library(${target} STATIC ${arg_SOURCES})
    add_library(uflgen::${name} ALIAS ${target})
    target_include_directories(${target} PUBLIC
        "$<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>"
        "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")
    if(arg_PUBLIC OR arg_PRIVATE)
        target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    endif()
    set_target_properties(${target} PROPERTIES
        EXPORT_NAME ${name}
        OUTPUT_NAME uflgen-${name}
        POSITION_INDEPENDENT_CODE ON)
    target_compile_features(${target} PUBLIC cxx_std_20)
    install(TARGETS ${target} EXPORT uflgen-targets ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
    install(DIRECTORY include/ DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")

    set(library_name uflgen-${name})
    set(requires "")
    foreach(library IN LISTS arg_PUBLIC arg_PRIVATE)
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
