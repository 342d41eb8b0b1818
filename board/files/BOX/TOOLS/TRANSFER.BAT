#!/bin/bash
# TRANSFER.BAT ZMODEM|ASCII SEND|RECEIVE PATH
#
# Moves files over the line on descriptors 0 and 1, ZMODEM with sz and rz, and adds a line to the
# log that DSZLOG names for each file that went through whole, and one with the code E for a
# file that ZMODEM received only in part. Exit code 0: all of them went through.
#
# SEND takes a file, a mask, a directory, or "@" and a list of DOS paths.
# RECEIVE takes a directory, or the name that the first file is to get.

export LC_ALL=C
shopt -s nullglob extglob
set -o pipefail
umask 077
# When the carrier drops, only the program on the line ends: the log must still be written.
trap '' HUP
on_line=(env --default-signal=HUP)

protocol=$1 direction=$2 target=$3
ascii_start_seconds=60
ascii_pause_seconds=15

# The host path of a DOS path, in whatever case its parts exist.
host_path() {
    local dos=${1//\\//} root path part parts
    if [[ $dos != [A-Za-z]:* ]]; then
        printf '%s' "$dos"
        return
    fi
    root=VLM_DRIVE_${dos:0:1}
    root=${root^^}
    path=${!root}
    [[ $path ]] || return
    IFS=/ read -ra parts <<<"${dos:2}"
    for part in "${parts[@]}"; do
        [[ $part && $part != .. ]] || continue
        [[ -e $path/$part ]] && path+=/$part && continue
        path=$(existing "$path" "$part" || printf '%s' "$path/$part")
    done
    printf '%s' "$path"
}

# The entry of a directory that has the name, in any case.
existing() {
    local entry name
    [[ -e $1/$2 ]] && printf '%s' "$1/$2" && return
    for entry in "$1"/*; do
        name=${entry##*/}
        [[ ${name^^} == "${2^^}" ]] && printf '%s' "$entry" && return
    done
    return 1
}

log=$(host_path "$DSZLOG")

# log_file CODE FILE CPS [SIZE]
log_file() {
    [[ $log ]] || return 0
    local name=${2##*/} line
    printf -v line '%s %7d 0 bps %5d cps 0 errors 0 1024 %s -1\r\n' "$1" "${4:-$(stat -Lc %s "$2")}" "$3" \
        "${name//[[:cntrl:][:space:]]/_}"
    if [[ $line == *[![:ascii:]]* ]]; then
        iconv -c -f UTF-8 -t CP437 <<<"${line%$'\n'}" >>"$log"
    else
        printf '%s' "$line" >>"$log"
    fi
}

# Fills the array `files` with what is to be sent.
choose_files() {
    local line file name mask=${target##*/}
    files=()
    if [[ $target == @* ]]; then
        while IFS= read -r line || [[ $line ]]; do
            [[ $line ]] && files+=("$(host_path "$line")")
        done < <(tr -d '\r\032' <"${target#@}" | iconv -f CP437 -t UTF-8)
    elif [[ -d $target ]]; then
        for file in "${target%/}"/*; do
            [[ -f $file ]] && files+=("$file")
        done
    elif [[ $mask == *[*?]* ]]; then
        for file in "${target%/*}"/*; do
            name=${file##*/}
            # shellcheck disable=SC2053
            [[ -f $file && (${name^^} == ${mask^^} || ${name^^}. == ${mask^^}) ]] && files+=("$file")
        done
    else
        files=("$target")
    fi
}

# The names of the files that sz or rz finished, from its report: each that it began and then left for
# the next one or for the end, unless the receiver skipped it. A file for which the disk had no room comes
# as "/FULL/" and its name, which no file name can be.
finished_files() {
    tr '\r' '\n' | awk '
        /^(Sending|Receiving): / { if (name != "") print name; name = $0; sub(/^[A-Za-z]+: /, "", name); next }
        /^[rs]z: skipped: / { name = ""; next }
        /No space left on device/ && name != "" { print "/FULL/" name; name = ""; next }
        /^Transfer complete/ && name != "" { print name; name = "" }'
}

# rate_since STARTED sets cps to `bytes` a second since STARTED, an EPOCHREALTIME without its point.
# Neither sz nor rz tells the rate of each file, so each gets that of the whole run.
rate_since() {
    cps=$((bytes * 1000000 / (${EPOCHREALTIME/./} - $1 + 1)))
}

zmodem_send() {
    local report status cps name relay next=0 sent=0 bytes=0 finished=() sizes=() started=${EPOCHREALTIME/./}
    # sz must not see a terminal: it would flush it at its end, and a pty then loses the closing
    # bytes, for which the receiver waits half a minute.
    exec 4< <(exec cat)
    relay=$!
    # One --verbose only: with two, sz and rz report every block, which costs them much of their speed.
    report=$("${on_line[@]}" sz --binary --verbose -- "${files[@]}" <&4 2>&1 >&3 | finished_files)
    status=$?
    kill "$relay" 2>/dev/null
    wait "$relay"
    while IFS= read -r name; do
        while ((next < ${#files[@]})) && [[ ${files[next]##*/} != "$name" ]]; do ((++next)); done
        ((next < ${#files[@]})) || break
        finished[sent]=${files[next]} sizes[sent]=$(stat -Lc %s "${files[next]}")
        ((bytes += sizes[sent], ++next, ++sent))
    done <<<"$report"
    rate_since "$started"
    for next in "${!finished[@]}"; do log_file z "${finished[next]}" "$cps" "${sizes[next]}"; done
    ((status == 0 && sent == ${#files[@]}))
} 3>&1

ascii_send() {
    local file
    for file in "${files[@]}"; do
        "${on_line[@]}" cat -- "$file" && log_file a "$file" 0 || return
    done
}

# A valid 8.3 name in capitals that is still free in the directory.
free_dos_name() {
    local name=${1^^} base extension= candidate number=0
    name=${name##+(.)}
    base=${name%%.*}
    [[ $name == *.* ]] && extension=${name##*.}
    base=${base//[^A-Z0-9_~!#\$&()\{\}-]/_}
    extension=${extension//[^A-Z0-9_~!#\$&()\{\}-]/_}
    base=${base:0:8}
    [[ $base == @(|-*|AUX|CON|CLOCK\$|COM[1-9]|LPT[1-9]|LST|NUL|PRN) ]] && base=_${base:0:7}
    extension=${extension:+.${extension:0:3}}
    candidate=$base$extension
    while existing "$directory" "$candidate" >/dev/null; do
        ((++number))
        candidate=${base:0:7-${#number}}~$number$extension
    done
    printf '%s' "$candidate"
}

# keep CODE FILE CPS: moves a whole file from the staging directory to its place.
keep() {
    local name=${wanted_name:-$(free_dos_name "${2##*/}")}
    wanted_name=
    chmod 600 "$2" && mv -fT -- "$2" "$directory/$name" || return
    # The sender takes the file for delivered, even if the disk has no room left for this line.
    log_file "$1" "$directory/$name" "$3" || :
}

zmodem_receive() {
    local report status cps name size full= finished=() bytes=0 started=${EPOCHREALTIME/./} room
    local -A seen
    room=$(df -B1 --output=avail "$staging" | tail -n 1)
    report=$(cd "$staging" && "${on_line[@]}" rz --binary --junk-path --keep-uppercase --verbose 2>&1 >&3 | finished_files)
    status=$?
    while IFS= read -r name; do
        [[ $name == /FULL/* ]] && full=${name#/FULL/} && continue
        [[ $name && $name != */* && -f $staging/$name && ! -L $staging/$name && ! ${seen[$name]-} ]] || continue
        seen[$name]=1
        finished+=("$name")
        ((bytes += $(stat -c %s "$staging/$name")))
    done <<<"$report"
    rate_since "$started"
    for name in "${finished[@]}"; do keep Z "$staging/$name" "$cps" || status=1; done
    # A broken-off file goes before its line is written, which may need its room.
    for name in "$staging"/*; do
        size=$(stat -c %s "$name")
        rm -f -- "$name"
        log_file E "$name" 0 "$size"
    done
    # rz deletes a file that the disk had no room for; it had taken all the room that the others left.
    [[ $full ]] && log_file E "$staging/${full##*/}" 0 $((room > bytes ? room - bytes : 0))
    [[ $status == 0 && -z $full && -z $(ls -A "$staging") ]]
} 3>&1

# The text ends with Ctrl-Z, Ctrl-D or a pause. Ctrl-X cancels it.
ascii_receive() {
    local piece=$staging/piece text=$staging/UPLOAD.TXT seconds=$ascii_start_seconds status end
    while :; do
        "${on_line[@]}" timeout --foreground "$seconds" dd bs=8192 count=1 of="$piece" status=none
        status=$?
        ((status == 124)) && break
        [[ $status == 0 && -s $piece ]] || return
        end=$(grep -abo -m1 $'[\x1a\x04\x18]' "$piece" | head -n1)
        [[ $end == *$'\x18' ]] && return 1
        [[ $end ]] && truncate -s "${end%%:*}" "$piece"
        cat "$piece" >>"$text"
        [[ $end ]] && break
        seconds=$ascii_pause_seconds
    done
    [[ -s $text ]] && keep A "$text" 0
}

if [[ $protocol != @(ZMODEM|ASCII) || $direction != @(SEND|RECEIVE) || -z $target ]]; then
    echo "usage: TRANSFER.BAT ZMODEM|ASCII SEND|RECEIVE PATH" >&2
    exit 2
fi

if [[ $direction == SEND ]]; then
    choose_files
    ((${#files[@]} > 0)) && "${protocol,,}_send"
    exit
fi

directory=${target%/} wanted_name=
[[ -d $directory ]] || directory=${target%/*} wanted_name=${target##*/}
# Nothing is seen in the directory before it is whole.
staging=$(mktemp -d "$directory/.receiving.XXXXXX") || exit
trap 'rm -rf "$staging"' EXIT
"${protocol,,}_receive"
