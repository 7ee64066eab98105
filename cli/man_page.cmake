# Writes the man page of uflgen-cli from the program's own help, compressed as Debian installs
# man pages: help2man turns the main --help into the page, and every command's --help, found in
# the list of commands there, becomes a part of its section COMMANDS. cli/uflgen-cli.h2m adds
# what no --help says.
#
# cmake -DCLI=<uflgen-cli> -DHELP2MAN=<help2man> -DEXTRA=<uflgen-cli.h2m>
#       -DOUTPUT=<folder/uflgen-cli.1.gz> -P man_page.cmake

execute_process(COMMAND "${CLI}" --help OUTPUT_VARIABLE main_help COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "\nSubcommands:\n(.*)$" listed "${main_help}")
string(REGEX MATCHALL "\n  ([a-z][^ \n]*)" commands "\n${CMAKE_MATCH_1}")

set(commands_section "[COMMANDS]\n")
foreach(command IN LISTS commands)
    string(STRIP "${command}" command)
    execute_process(COMMAND "${CLI}" ${command} --help OUTPUT_VARIABLE help
                    COMMAND_ERROR_IS_FATAL ANY)
    # --jobs defaults to the CPUs of the machine that runs the program, not of the one that
    # builds the page: the page names the rule, and is the same wherever it is built.
    string(REGEX REPLACE "(--jobs [^\n]*\\])=[0-9]+" "\\1=CPUs" help "${help}")
    string(REPLACE "\\" "\\e" help "${help}")
    string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" help "${help}")
    # The first line says what the command does; the rest is laid out as the program prints it.
    string(REGEX MATCH "^([^\n]*)\n(.*)$" parts "${help}")
    string(APPEND commands_section
           ".SS ${command}\n${CMAKE_MATCH_1}\n.PP\n.nf\n${CMAKE_MATCH_2}.fi\n")
endforeach()

get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
set(commands_file "${output_dir}/uflgen-cli-commands.h2m")
string(REGEX REPLACE "[.]gz$" "" page "${OUTPUT}")
file(WRITE "${commands_file}" "${commands_section}")
execute_process(
    COMMAND "${HELP2MAN}" --no-info --source=uflgen
            "--name=benchmark instances of the uncapacitated facility location problem"
            "--include=${commands_file}" "--include=${EXTRA}" "--output=${page}" "${CLI}"
    COMMAND_ERROR_IS_FATAL ANY)
# -n: no name or time stamp in the archive, so that the same page gives the same bytes.
execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
