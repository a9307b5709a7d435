# SPDX-License-Identifier: MIT
# bash completion for kelmora-count
# The options are listed once, below: the ones that take a value in `_kelmora_count_valued`,
# with how their value completes in the `case` of the function.

_kelmora_count_flags="--progress --no-ignore --binary --diff --sum --history --all-parents --list-languages -h --help -V --version"
_kelmora_count_valued="--filter --ext --exclude --files-from --files0-from -j --jobs --format --columns --by
--sort --top -o --output --project --pdf --drive --rev
--every --since --syntax --lang"

_kelmora_count() {
    local cur prev
    cur="${COMP_WORDS[COMP_CWORD]}"
    prev="${COMP_WORDS[COMP_CWORD-1]}"
    # A value given as --name=value. With "=" among the word breaks (bash's default) the
    # line "--format=j" comes as the words --format, = and j, and "--format=" ends in the
    # word "="; without it, the word is whole: complete its value and give the name back.
    if [[ "$cur" == "=" && "$prev" == --* ]]; then
        cur=""
    elif [[ "$prev" == "=" && $COMP_CWORD -ge 2 ]]; then
        prev="${COMP_WORDS[COMP_CWORD-2]}"
    elif [[ "$cur" == --?*=* ]]; then
        local word="$cur"
        COMP_WORDS=("${COMP_WORDS[@]:0:COMP_CWORD}" "${word%%=*}" "${word#*=}")
        COMP_CWORD=$((COMP_CWORD + 1))
        _kelmora_count
        [ ${#COMPREPLY[@]} -eq 0 ] || COMPREPLY=("${COMPREPLY[@]/#/${word%%=*}=}")
        return
    fi
    case "$prev" in
        --filter)
            mapfile -t COMPREPLY < <(compgen -W "source header code resource all cxx" -- "$cur")
            return ;;
        --format)
            mapfile -t COMPREPLY < <(compgen -W "report json csv tsv html svg" -- "$cur")
            return ;;
        --columns)
            mapfile -t COMPREPLY < <(compgen -W "default all" -- "$cur")
            return ;;
        --by)
            mapfile -t COMPREPLY < <(compgen -W "dir ext lang" -- "$cur")
            return ;;
        --syntax)
            mapfile -t COMPREPLY < <(compgen -W "kelmora language" -- "$cur")
            return ;;
        --lang)
            # The table's names, some with a space in them; a list goes on after its comma.
            local IFS=$'\n' names
            names="$(kelmora-count --list-languages 2>/dev/null | tail -n +2 | cut -f1)"
            mapfile -t COMPREPLY < <(compgen -P "${cur%"${cur##*,}"}" -W "$names" -- "${cur##*,}")
            return ;;
        --sort)
            mapfile -t COMPREPLY < <(compgen -W "lines code comment blank name" -- "$cur")
            return ;;
        --project)
            mapfile -t COMPREPLY < <(compgen -f -X '!*.[kK][mM][rR]' -- "$cur")
            compopt -o filenames 2>/dev/null
            mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -d -- "$cur")
            return ;;
        --pdf | --files-from | --files0-from | -o | --output)
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            compopt -o filenames 2>/dev/null
            return ;;
        -j | --jobs | --drive | --top | --ext | --exclude | --rev | --every | --since)
            return ;;
    esac
    if [[ "$cur" == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$_kelmora_count_flags $_kelmora_count_valued" -- "$cur")
        return
    fi
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    compopt -o filenames 2>/dev/null
}

complete -F _kelmora_count kelmora-count
