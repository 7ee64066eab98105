#!/usr/bin/env bash
# Completes command lines of uflgen-cli as bash does on a Tab, with bash-completion's own library
# and the completion that is installed, and checks what is offered.
#
# Usage: bash_completion_test.sh UFLGEN_CLI COMPLETION_FILE
set -uo pipefail
cli=$1 completion=$2
library=/usr/share/bash-completion/bash_completion
if [ ! -r "$library" ]; then
    echo "bash-completion is not installed"
    exit 77
fi
source "$library"
source "$completion"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/series"
touch "$work/series/331.txt"
touch "$work/records.jsonl"

failures=0
# complete LINE: what a Tab at the end of LINE offers, one word per line, sorted. Words are
# split as bash splits them, so "--format=l" is the three words "--format", "=" and "l".
complete_line() {
    local line="$cli $1"
    COMP_LINE=$line
    COMP_POINT=${#line}
    read -ra COMP_WORDS <<<"${line//=/ = }"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _uflgen_cli
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort
}

# offers_exactly LINE WORD...: a Tab offers these words and no others.
offers_exactly() {
    local line=$1
    shift
    local expected
    expected=$(printf '%s\n' "$@" | sed '/^$/d' | sort)
    if [ "$(complete_line "$line")" != "$expected" ]; then
        echo "'$line' offers [$(complete_line "$line" | xargs)], not [$*]"
        failures=$((failures + 1))
    fi
}

# offers_at_least LINE WORD...: a Tab offers these words, and maybe others that come later.
offers_at_least() {
    local line=$1 word
    shift
    for word in "$@"; do
        if ! complete_line "$line" | grep -qxF -- "$word"; then
            echo "'$line' does not offer $word"
            failures=$((failures + 1))
        fi
    done
}

offers_at_least "" generate show stats solve evaluate families
offers_exactly "gen" generate
offers_exactly "st" stats
offers_at_least "--" --help --version
offers_at_least "generate -" -o --output -f --format -j --jobs -h --help
offers_at_least "show --" --format --help
offers_at_least "stats --" --json --help
offers_at_least "solve --" --time-limit --json --jobs --input-format --fixed-cost --shard --resume --help
offers_at_least "evaluate --" --open --input-format --fixed-cost --json --help
offers_at_least "stats --" --shard
offers_at_least "generate --" --shard
offers_at_least "generate --format " native lp mps orlib
offers_exactly "show 331 -f o" orlib
offers_exactly "show 331 --format=m" mps
offers_exactly "solve 331 --time-limit " ""
offers_exactly "solve 331 --jobs " ""
offers_exactly "generate 1 2 " ""
offers_exactly "generate 0..9 -o $work/ser" "$work/series"
offers_exactly "generate 0..9 -o $work/series/" ""
offers_at_least "solve --input-format " native orlib
offers_exactly "solve --fixed-cost " ""
offers_exactly "evaluate 331 --open " ""
# Every command but generate takes instance files beside codes.
offers_exactly "solve $work/ser" "$work/series"
offers_exactly "stats 1 $work/ser" "$work/series"
offers_exactly "show $work/ser" "$work/series"
offers_exactly "evaluate --open 1,2 $work/series/" "$work/series/331.txt"
offers_exactly "generate $work/ser" ""
offers_exactly "solve 0..9 --json --resume $work/rec" "$work/records.jsonl"

exit $((failures > 0))
