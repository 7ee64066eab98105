# The Debian package uflgen_<version>_<arch>.deb, made by `cpack -G DEB` in the build folder:
# everything `cmake --install` installs, under /usr. One package holds the programs, the Python
# module and the libraries with their headers: the libraries are static and small, so a
# separate -dev package would save a user almost nothing and split one install into two.

set(UFLGEN_PACKAGE_MAINTAINER "uflgen developers <uflgen@example.org>" CACHE STRING
    "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME uflgen)
set(CPACK_PACKAGE_VENDOR "uflgen developers")
set(CPACK_PACKAGE_CONTACT "${UFLGEN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reproducible uncapacitated facility location benchmarks")
# Lines of the long description are kept within Debian's 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "uflgen makes benchmark instances of the uncapacitated facility location
problem from an integer code, byte for byte the same on any machine: 100
facilities and 100 clients, each facility serving 10 clients at a cost from 0
to 4 and costing 3000 to open.
.
The package holds the window program uflgen; the command-line tool uflgen-cli,
which writes whole series in the native, LP, MPS and OR-Library formats, prints
their statistics and proves their optima with an exact solver; the Python
module uflgen; and the C++ libraries with their headers, CMake package and
pkg-config files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The programs' libraries are found by dpkg-shlibdeps; the Python module is loaded by an
# interpreter, which no library lookup names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(UFLGEN_PYTHON)
    set(python_series "${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}")
    math(EXPR next_minor "${Python_VERSION_MINOR} + 1")
    set(next_series "${Python_VERSION_MAJOR}.${next_minor}")
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "python3 (>= ${python_series}), python3 (<< ${next_series}), python3-numpy")
    # uflgen-benchmark draws its profiles with matplotlib, and uflgen.distributed runs on Dask;
    # without them the rest works.
    set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-matplotlib, python3-distributed")
endif()

# The archives keep their symbols for linking, not the debugging information.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_SOURCE_DIR}/strip_static_libraries.cmake")

# The time of configuration, or SOURCE_DATE_EPOCH where a reproducible build sets it.
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(changelog.in changelog @ONLY)
add_custom_command(OUTPUT changelog.gz
    COMMAND gzip -9nkf changelog
    DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/changelog")
add_custom_target(uflgen_changelog ALL DEPENDS changelog.gz)
install(FILES copyright "${CMAKE_CURRENT_BINARY_DIR}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
include(CPack)
