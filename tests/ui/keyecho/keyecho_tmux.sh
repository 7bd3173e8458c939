#!/bin/sh
# Types keys into keyecho inside a real terminal (tmux, on a private server) and checks the
# codes k_read gave for them. Exit 77 (skipped) when tmux is missing.
keyecho="$1"
command -v tmux >/dev/null 2>&1 || { echo "tmux not found: skipped"; exit 77; }
[ -x "$keyecho" ] || { echo "no keyecho program at '$keyecho'"; exit 1; }

sock="skyvane-keyecho-$$"
dir=$(mktemp -d)
log="$dir/keys.log"
cleanup() {
    tmux -L "$sock" kill-server >/dev/null 2>&1
    rm -rf "$dir"
}
trap cleanup EXIT

tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 "$keyecho $log; sleep 30" || exit 1
# Wait until the program has started and drawn its screen.
i=0
until tmux -L "$sock" capture-pane -p 2>/dev/null | grep -q "keyecho:"; do
    i=$((i + 1))
    [ $i -gt 100 ] && { echo "keyecho did not start"; exit 1; }
    sleep 0.1
done

# One key at a time, with a pause longer than the escape delay, so that a lone Esc is not
# taken for the start of a sequence and each key stands on its own.
for key in Up Down Home End BTab F1 C-q M-x Escape BSpace; do
    tmux -L "$sock" send-keys "$key"
    sleep 0.3
done
tmux -L "$sock" send-keys q
i=0
until [ -s "$log" ] && [ "$(wc -l < "$log")" -ge 10 ]; do
    i=$((i + 1))
    [ $i -gt 50 ] && break
    sleep 0.1
done

got=$(tr '\n' ' ' < "$log" | sed 's/ *$//')
want="200 208 199 207 143 187 17 173 27 8"
echo "TERM in tmux: $(tmux -L "$sock" show -gv default-terminal 2>/dev/null)"
echo "want: $want"
echo "got: $got"
[ "$got" = "$want" ]
