# bash completion for uflgen-cli. The commands, their options and the values an option takes
# (the format names of --format, for example) are read from the --help of the program being
# completed, so that they are always its own.

# Prints the option lines and the command lines of one --help as "option NAMES TYPE" and
# "command NAME".
_uflgen_cli_help_items() {
    local line section=""
    while IFS= read -r line; do
        if [[ $line =~ ^([A-Za-z]+):$ ]]; then
            section=${BASH_REMATCH[1]}
        elif [[ $section == Options && $line =~ ^\ \ (-[^ ]+)(\ ([^ ]+))? ]]; then
            echo "option ${BASH_REMATCH[1]//,/ } ${BASH_REMATCH[3]:--}"
        elif [[ $section == Subcommands && $line =~ ^\ \ ([a-z][^ ]*) ]]; then
            echo "command ${BASH_REMATCH[1]}"
        fi
    done
}

_uflgen_cli() {
    local cur prev words cword split
    _init_completion -s || return

    local command="" i
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} != -* ]]; then
            command=${words[i]}
            break
        fi
    done

    local items
    items=$("${words[0]}" ${command:+"$command"} --help 2>/dev/null | _uflgen_cli_help_items)

    local kind names=() type
    if [[ $prev == -* ]]; then
        while read -r kind names; do
            [[ $kind == option ]] || continue
            read -ra names <<<"$names"
            type=${names[-1]}
            unset 'names[-1]'
            [[ " ${names[*]} " == *" $prev "* ]] || continue
            if [[ $type =~ \{([^}]*)\} ]]; then
                COMPREPLY=($(compgen -W "${BASH_REMATCH[1]//,/ }" -- "$cur"))
                return
            elif [[ $type == TEXT* ]]; then
                _filedir
                return
            elif [[ $type != - ]]; then
                return  # a number
            fi
        done <<<"$items"
    fi
    $split && return

    local words_offered=()
    if [[ $cur == -* ]]; then
        while read -r kind names; do
            [[ $kind == option ]] && words_offered+=(${names% *})
        done <<<"$items"
    elif [[ -z $command ]]; then
        while read -r kind names; do
            [[ $kind == command ]] && words_offered+=("$names")
        done <<<"$items"
    fi
    COMPREPLY=($(compgen -W "${words_offered[*]}" -- "$cur"))
} && complete -F _uflgen_cli uflgen-cli
