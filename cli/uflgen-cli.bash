# bash completion for uflgen-cli. The commands, their options and the values an option takes
# (the format names of --format, for example) are read from the --help of the program being
# completed, so that they are always its own.

# Prints the entries of one --help, one to a line as KIND<tab>NAMES<tab>TYPE<tab>DESCRIPTION:
# "option", its names ("-f --format") and the first word of its type ("-" for a flag);
# "positional", its name and type; "command" and its name. A description that does not fit
# beside the names is on the next line.
_uflgen_cli_help_items() {
    local line section="" entry=""
    while IFS= read -r line; do
        if [[ -n $entry ]]; then
            [[ $line =~ ^\ {4,}([^ ].*)$ ]] && entry+=${BASH_REMATCH[1]}
            echo "$entry"
            entry=""
        fi
        if [[ $line =~ ^([A-Za-z]+):$ ]]; then
            section=${BASH_REMATCH[1]}
        elif [[ $line =~ ^\ \ ([^ ]+)(.*)$ ]]; then
            local names=${BASH_REMATCH[1]} rest=${BASH_REMATCH[2]} type=- description=""
            [[ $rest =~ ^\ ([^ ]+) ]] && type=${BASH_REMATCH[1]}
            [[ $rest =~ \ \ +([^ ].*)$ ]] && description=${BASH_REMATCH[1]}
            case $section in
            Options) entry=$'option\t'${names//,/ }$'\t'$type$'\t'$description ;;
            Positionals) entry=$'positional\t'$names$'\t'$type$'\t'$description ;;
            Subcommands) entry=$'command\t'$names$'\t-\t'$description ;;
            esac
            [[ -n $description ]] && { [[ -n $entry ]] && echo "$entry"; entry=""; }
        fi
    done
    [[ -n $entry ]] && echo "$entry"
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

    local items kind names type description
    items=$("${words[0]}" ${command:+"$command"} --help 2>/dev/null | _uflgen_cli_help_items)

    if [[ $prev == -* ]]; then
        while IFS=$'\t' read -r kind names type description; do
            [[ $kind == option && " $names " == *" $prev "* && $type != - ]] || continue
            if [[ $type =~ \{([^}]*)\} ]]; then
                COMPREPLY=($(compgen -W "${BASH_REMATCH[1]//,/ }" -- "$cur"))
            elif [[ $description == Folder* ]]; then
                _filedir -d
            elif [[ $description == File* ]]; then
                _filedir
            fi
            return  # any other value, a number for one, has nothing to offer
        done <<<"$items"
    fi
    $split && return

    local offered=()
    while IFS=$'\t' read -r kind names type description; do
        if [[ $cur == -* && $kind == option ]] || [[ -z $command && $kind == command ]]; then
            offered+=($names)
        elif [[ -n $command && $cur != -* && $kind == positional && $description == *file* ]]; then
            _filedir
            return
        fi
    done <<<"$items"
    COMPREPLY=($(compgen -W "${offered[*]}" -- "$cur"))
} && complete -F _uflgen_cli uflgen-cli
