# Shared by the end-to-end scripts: find, wait for and drive real windows
# under a virtual display with xwininfo and xdotool. Source it; it uses the
# caller's variables only through the arguments.

# Id of the first mapped window whose title is exactly $1 (or starts with it,
# given a second argument "prefix"), or nothing.
window_named() {
  local t="\"$1"
  [ "${2:-}" = prefix ] || t="$t\""
  xwininfo -root -tree 2>/dev/null | awk -v t="$t" 'index($0, t) && /[0-9]+x[0-9]+/ { print $1; exit }'
}

# Waits for the window $1, up to $2 tries of 0.2 s (150 by default); a third
# argument "prefix" takes a title that starts with $1.
wait_window() {
  for _ in $(seq 1 "${2:-150}"); do
    id=$(window_named "$1" "${3:-}")
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

# Whether the window $1 carries an icon.
has_icon() {
  xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -q "Icon ("
}

# Waits for the window $1 to carry an icon: a window can be mapped a moment
# before its program sets the icon.
wait_icon() {
  for _ in $(seq 1 25); do
    has_icon "$1" && return 0
    sleep 0.2
  done
  return 1
}

# Waits for process $1 to end and returns its exit code; 124 after killing it.
wait_exit() {
  for _ in $(seq 1 150); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; return $?; }
    sleep 0.2
  done
  kill -9 "$1" 2>/dev/null
  return 124
}

# Waits until the file $1 has been written.
wait_capture() {
  for _ in $(seq 1 150); do
    [ -s "$1" ] && { sleep 0.5; return 0; }
    sleep 0.2
  done
  return 1
}

# Presses "&GO" until the window $1 opens: a busy machine may drop the first
# key before the launcher has the focus. Prints that window's id.
go_until() {
  launcher=$(wait_window "KORVANE : Option") || return 1
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$launcher" 2>/dev/null
    sleep 0.3
    xdotool key alt+g
    wait_window "$1" 50 && return 0
    [ -n "$(window_named "KORVANE : Option")" ] || break
  done
  return 1
}
