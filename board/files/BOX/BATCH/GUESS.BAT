#!/bin/bash
# A small door. It learns the caller's name from the drop file, and has the line as its input and output.
# The line neither echoes nor translates, so the door does both.

temp=${TEMP#?:}
name=$(sed -n '7,8s/\r$//p' "$VLM_DRIVE_C${temp//\\//}DORINFO1.DEF" | paste -sd ' ')

say() { printf '%s\r\n' "$1"; }

# Sets `guess`. Fails when the caller gives up, is silent for a minute, or is gone.
ask() {
    local key
    guess=
    printf 'Guess %d: ' "$1"
    while IFS= read -rsN1 -t 60 key; do
        case $key in
        [0-9]) ((${#guess} < 3)) && guess+=$key && printf '%s' "$key" ;;
        $'\b' | $'\177') [[ $guess ]] && guess=${guess%?} && printf '\b \b' ;;
        $'\r' | $'\n') [[ $guess ]] && say '' && return 0 ;;
        [qQ]) return 1 ;;
        esac
    done
    return 1
}

secret=$((RANDOM % 100 + 1))
printf '\e[0m\e[2J\e[H\e[1;33m'
say 'Higher or lower'
printf '\e[0m'
say "Hello${name:+, $name}! I am thinking of a number from 1 to 100. Q gives up."
say ''

for try in {1..7}; do
    ask "$try" || exit 0
    ((10#$guess == secret)) && break
    ((10#$guess < secret)) && say 'Higher.' || say 'Lower.'
done
((10#$guess == secret)) && say "Right! Guesses needed: $try." || say "Out of guesses. It was $secret."
printf 'Press a key.'
read -rsN1 -t 60
exit 0
