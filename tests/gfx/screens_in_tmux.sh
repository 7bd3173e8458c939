#!/bin/sh
# The graphic screens in an 80 x 25 tmux pane, where block symbols stand for the pixels: the
# captured pane must show their text, and the terminal must be handed back afterwards.
# Also: with standard output no terminal, the program reports the missing adapter and exits 1.
demo=$1
[ -x "$demo" ] || { echo "no demo program: $demo"; exit 1; }

tmp=$(mktemp -d)
"$demo" >"$tmp/out" 2>&1 </dev/null
rc=$?
if [ "$rc" -ne 1 ] || ! grep -q '^ Graphics System Error: ' "$tmp/out"; then
    echo "without a terminal: status $rc, output:"; cat "$tmp/out"; exit 1
fi

command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed"; rm -rf "$tmp"; exit 77; }
sock="skyvane-gfx-$$"
cleanup() { tmux -L "$sock" kill-server 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT

# Waits up to $2 tenths of a second for the pane to show the fixed string $1.
wait_for() {
    n=0
    while [ "$n" -lt "$2" ]; do
        tmux -L "$sock" capture-pane -p -t shot >"$tmp/pane" 2>/dev/null
        grep -qF -- "$1" "$tmp/pane" && return 0
        sleep 0.1
        n=$((n + 1))
    done
    return 1
}

check_screen() {  # mode, then the texts the held picture must show
    mode=$1
    shift
    tmux -L "$sock" -f /dev/null new-session -d -s shot -x 80 -y 25 \
        "$demo $mode; echo demo-status=\$?; sleep 30"
    for text in "$@"; do
        # Generous: on two busy cores the program may take seconds to start.
        if ! wait_for "$text" 300; then
            echo "$mode screen: \"$text\" not seen in the pane:"; cat "$tmp/pane"; exit 1
        fi
    done
    echo "--- $mode screen as captured:"; cat "$tmp/pane"
    if ! wait_for "demo-status=0" 100; then
        echo "$mode screen: the program did not end well:"; cat "$tmp/pane"; exit 1
    fi
    # The picture went with the alternate screen.
    if grep -qF -- "$1" "$tmp/pane"; then
        echo "$mode screen: the picture stayed after the end:"; cat "$tmp/pane"; exit 1
    fi
    tmux -L "$sock" kill-session -t shot
}

check_screen title "Skyvane"
check_screen closing "Skyvane" "Thank You" "That's all Folks"
echo ok
