# The man pages of the programs, installed compressed into man1 (see man_page.cmake).

find_program(UFLGEN_HELP2MAN help2man)
set(UFLGEN_MAN_PAGE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/man_page.cmake")

# uflgen_man_page(<program> WRITTEN <page.1.in>): a page written by hand, which may name
#   @PROJECT_VERSION@;
# uflgen_man_page(<program> HELP <program file> NAME <what it does> [EXTRA <file.h2m>]
#                 [DEPENDS <target or file>...]): a page made by help2man from the program's own
#   --help and --version, run from the build folder once the program and DEPENDS are built.
# Without help2man a program of the second kind gets no page, and the configuration says so.
function(uflgen_man_page program)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "WRITTEN;HELP;NAME;EXTRA" "DEPENDS")
    set(page "${CMAKE_CURRENT_BINARY_DIR}/${program}.1")
    set(depends "${UFLGEN_MAN_PAGE_SCRIPT}")
    set(definitions "")
    if(arg_WRITTEN)
        configure_file("${arg_WRITTEN}" "${page}" @ONLY)
        list(APPEND depends "${page}")
    elseif(UFLGEN_HELP2MAN)
        list(APPEND definitions "-DPROGRAM=${arg_HELP}" "-DHELP2MAN=${UFLGEN_HELP2MAN}"
             "-DNAME=${arg_NAME}")
        if(arg_EXTRA)
            cmake_path(ABSOLUTE_PATH arg_EXTRA)
            list(APPEND definitions "-DEXTRA=${arg_EXTRA}")
            list(APPEND depends "${arg_EXTRA}")
        endif()
        list(APPEND depends ${arg_DEPENDS})
    else()
        message(STATUS "${program} gets no man page: install help2man to make it")
        return()
    endif()
    add_custom_command(OUTPUT "${page}.gz"
        COMMAND "${CMAKE_COMMAND}" ${definitions} "-DPAGE=${page}" -P "${UFLGEN_MAN_PAGE_SCRIPT}"
        DEPENDS ${depends}
        VERBATIM)
    add_custom_target(${program}_man_page ALL DEPENDS "${page}.gz")
    install(FILES "${page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endfunction()
