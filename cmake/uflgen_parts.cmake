# The parts of uflgen that a build may leave out. Each part has a cache variable UFLGEN_<PART>:
# AUTO builds it when its dependencies are found, ON builds it or stops the configuration naming
# the Debian packages that are missing, OFF leaves it out. Once settled, the variable reads ON
# or OFF in this configuration, so that the rest of the build asks only if(UFLGEN_<PART>).

function(uflgen_part variable default description)
    set(${variable} ${default} CACHE STRING
        "${description} (AUTO: where its dependencies are found)")
    set_property(CACHE ${variable} PROPERTY STRINGS AUTO ON OFF)
endfunction()

# uflgen_settle_part(<variable> [<dependency> <debian package>]...): a dependency counts as found
# when <dependency>_FOUND is true, as find_package() leaves it.
function(uflgen_settle_part variable)
    if(NOT ${variable})
        set(${variable} OFF PARENT_SCOPE)
        return()
    endif()
    set(missing_packages "")
    set(pairs ${ARGN})
    while(pairs)
        list(POP_FRONT pairs dependency package)
        if(NOT ${dependency}_FOUND)
            list(APPEND missing_packages ${package})
        endif()
    endwhile()
    list(REMOVE_DUPLICATES missing_packages)
    list(JOIN missing_packages " " missing_packages)
    if(missing_packages STREQUAL "")
        set(${variable} ON PARENT_SCOPE)
    elseif(${variable} STREQUAL "AUTO")
        message(STATUS "Leaving out ${variable}: install ${missing_packages} to build it")
        set(${variable} OFF PARENT_SCOPE)
    else()
        set(asking ${variable})
        if(DEFINED ${variable}_ASKED_BY)
            set(asking ${${variable}_ASKED_BY})
            set(asked " by ${asking}")
        endif()
        message(FATAL_ERROR "${variable} is asked for${asked}, but its dependencies are missing: "
                            "install the Debian packages ${missing_packages}, "
                            "or configure with -D${asking}=OFF")
    endif()
endfunction()

# uflgen_part_needs(<variable> <part variable>): a part that is built on another part.
function(uflgen_part_needs variable needed)
    if(NOT ${variable} OR ${needed})
        return()
    endif()
    if(${variable} STREQUAL "AUTO")
        message(STATUS "Leaving out ${variable}: it needs ${needed}")
        set(${variable} OFF PARENT_SCOPE)
    else()
        message(FATAL_ERROR "${variable} is asked for, but it needs ${needed}, which is off")
    endif()
endfunction()

# uflgen_part_asked_for_by(<part variable> <variable>...): a part that is left to AUTO is asked
# for (ON) when a part built on it is, so that a missing dependency of either is named.
function(uflgen_part_asked_for_by needed)
    foreach(variable IN LISTS ARGN)
        if(${needed} STREQUAL "AUTO" AND ${variable} STREQUAL "ON")
            set(${needed} ON PARENT_SCOPE)
            set(${needed}_ASKED_BY ${variable} PARENT_SCOPE)
        endif()
    endforeach()
endfunction()
