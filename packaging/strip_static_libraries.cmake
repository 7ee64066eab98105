# Run by CPack on the staged install: drops the debugging information of the static libraries,
# which CPACK_STRIP_FILES leaves alone, as Debian's own packages do.
file(GLOB_RECURSE archives "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.a")
foreach(archive IN LISTS archives)
    execute_process(COMMAND strip --strip-debug --remove-section=.comment "${archive}"
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
