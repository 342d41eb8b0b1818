#!/bin/bash
# The archiver ZIP: ZIP.BAT OPERATION -DDESTINATION SOURCE [MEMBER]
# Command templates are run in capitals, so they cannot name the options of zip and unzip themselves.
set -euo pipefail
shopt -s nullglob nocaseglob

absolute() { [[ $1 == /* ]] && printf '%s' "$1" || printf '%s' "$PWD/$1"; }

operation=$1
destination=$(absolute "${2#-D}")
source=$(absolute "$3")
shift 3
members=$#
largest_member_kb=1024

pack() {
    local mask=${source##*/} files=("$source")
    if [[ ! -e $source ]]; then
        [[ $mask != '*.*' ]] || mask='*'
        IFS=
        files=()
        for file in "${source%/*}"/$mask; do
            [[ ! -f $file || $file -ef $destination ]] || files+=("$file")
        done
    fi
    zip -q -j -nw "$@" "$destination" "${files[@]}"
}

# An archive may come from anyone: of what it holds, only plain files reach the destination.
unpack() {
    # A single member is a description that any caller may ask for; its header may lie about its size.
    ((members == 0)) || ulimit -c 0 -f "$largest_member_kb"
    scratch=$(mktemp -d)
    trap 'chmod -R u+rwX "$scratch"; rm -rf "$scratch"' EXIT
    unzip -qq -o -C -P '' -d "$scratch" "$@" </dev/null
    find "$scratch" ! -type f ! -type d -delete
    cp -R --no-preserve=mode --preserve=timestamps --remove-destination "$scratch"/. "$destination"
}

case $operation in
    PACK) pack ;;
    PACKANDDEL) pack -m ;;
    UNPACK) unpack -j "$source" "$@" ;;
    UNPACKWITHPATH) unpack "$source" "$@" ;;
    LIST) unzip -l "$source" ;;
    *) exit 2 ;;
esac
