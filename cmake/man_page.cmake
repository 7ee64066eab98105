# Writes a program's man page and compresses it as Debian installs man pages, with no name or
# time stamp in the archive, so that the same page gives the same bytes.
#
# A page written by hand is already at PAGE and is only compressed. Otherwise help2man turns the
# program's --help into the page; where that help lists subcommands, every command's --help
# becomes a part of the section COMMANDS, and EXTRA (an include file of help2man) adds what no
# --help says.
#
# cmake -DPAGE=<folder/program.1> [-DPROGRAM=<program> -DHELP2MAN=<help2man>
#       -DNAME=<what the program does> [-DEXTRA=<file.h2m>]] -P man_page.cmake

if(DEFINED PROGRAM)
    execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE main_help
                    COMMAND_ERROR_IS_FATAL ANY)
    set(includes "")
    if(main_help MATCHES "\nSubcommands:\n(.*)$")
        string(REGEX MATCHALL "\n  ([a-z][^ \n]*)" commands "\n${CMAKE_MATCH_1}")
        set(commands_section "[COMMANDS]\n")
        foreach(command IN LISTS commands)
            string(STRIP "${command}" command)
            execute_process(COMMAND "${PROGRAM}" ${command} --help OUTPUT_VARIABLE help
                            COMMAND_ERROR_IS_FATAL ANY)
            # --jobs defaults to the CPUs of the machine that runs the program, not of the one
            # that builds the page: the page names the rule, and is the same wherever it is built.
            string(REGEX REPLACE "(--jobs [^\n]*\\])=[0-9]+" "\\1=CPUs" help "${help}")
            string(REPLACE "\\" "\\e" help "${help}")
            string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" help "${help}")
            # The first line says what the command does; the rest is laid out as the program
            # prints it.
            string(REGEX MATCH "^([^\n]*)\n(.*)$" parts "${help}")
            string(APPEND commands_section
                   ".SS ${command}\n${CMAKE_MATCH_1}\n.PP\n.nf\n${CMAKE_MATCH_2}.fi\n")
        endforeach()
        set(commands_file "${PAGE}-commands.h2m")
        file(WRITE "${commands_file}" "${commands_section}")
        list(APPEND includes "--include=${commands_file}")
    endif()
    if(DEFINED EXTRA)
        list(APPEND includes "--include=${EXTRA}")
    endif()
    execute_process(
        COMMAND "${HELP2MAN}" --no-info --source=uflgen "--name=${NAME}" ${includes}
                "--output=${PAGE}" "${PROGRAM}"
        COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND gzip -9nkf "${PAGE}" COMMAND_ERROR_IS_FATAL ANY)
