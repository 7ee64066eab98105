# Looks for the dependencies of every part that is not off and settles each part to ON or OFF.
# The libraries generation and formats need nothing but the compiler and are always built.

find_package(Threads REQUIRED)

uflgen_part_asked_for_by(UFLGEN_CLI UFLGEN_BENCHMARKS)
uflgen_part_asked_for_by(UFLGEN_SOLVER UFLGEN_CLI UFLGEN_PYTHON)

if(UFLGEN_SOLVER)
    find_package(nlohmann_json QUIET)
endif()
uflgen_settle_part(UFLGEN_SOLVER nlohmann_json nlohmann-json3-dev)

uflgen_part_needs(UFLGEN_CLI UFLGEN_SOLVER)
if(UFLGEN_CLI)
    find_package(CLI11 QUIET)
    find_package(nlohmann_json QUIET)
endif()
uflgen_settle_part(UFLGEN_CLI CLI11 libcli11-dev nlohmann_json nlohmann-json3-dev)

if(UFLGEN_WINDOW)
    find_package(Qt6 QUIET COMPONENTS Widgets)
    find_package(Fontconfig QUIET)
endif()
uflgen_settle_part(UFLGEN_WINDOW Qt6Widgets qt6-base-dev Fontconfig libfontconfig-dev)

uflgen_part_needs(UFLGEN_PYTHON UFLGEN_SOLVER)
if(UFLGEN_PYTHON)
    # The first python3 on PATH may be another interpreter than the one Debian's python3-numpy
    # and python3-pytest serve, so the module is built for Debian's unless told otherwise.
    set(Python_EXECUTABLE /usr/bin/python3 CACHE FILEPATH
        "The interpreter the Python module is built for")
    # NumPy: the module hands out numpy arrays, so an interpreter without numpy fails here, not
    # in use.
    find_package(Python 3 QUIET COMPONENTS Interpreter Development.Module NumPy)
    find_package(pybind11 CONFIG QUIET)
endif()
uflgen_settle_part(UFLGEN_PYTHON Python_Interpreter python3 Python_Development.Module python3-dev
                   Python_NumPy python3-numpy pybind11 pybind11-dev)

# The tests read their shared table of codes with nlohmann-json, and pin the families' bytes by
# OpenSSL's SHA-256.
set(test_dependencies GTest libgtest-dev nlohmann_json nlohmann-json3-dev OpenSSL libssl-dev)
if(UFLGEN_TESTS)
    find_package(GTest QUIET)
    find_package(nlohmann_json QUIET)
    find_package(OpenSSL QUIET COMPONENTS Crypto)
    if(UFLGEN_PYTHON)
        execute_process(COMMAND "${Python_EXECUTABLE}" -c "import pytest"
                        RESULT_VARIABLE pytest_missing OUTPUT_QUIET ERROR_QUIET)
        if(NOT pytest_missing)
            set(pytest_FOUND TRUE)
        endif()
        list(APPEND test_dependencies pytest python3-pytest)
    endif()
endif()
uflgen_settle_part(UFLGEN_TESTS ${test_dependencies})

uflgen_part_needs(UFLGEN_BENCHMARKS UFLGEN_CLI)
if(UFLGEN_BENCHMARKS)
    find_package(benchmark QUIET)
endif()
uflgen_settle_part(UFLGEN_BENCHMARKS benchmark libbenchmark-dev)

foreach(part WINDOW CLI SOLVER PYTHON TESTS BENCHMARKS)
    string(APPEND parts_built " ${part}=${UFLGEN_${part}}")
endforeach()
message(STATUS "uflgen parts:${parts_built}")
