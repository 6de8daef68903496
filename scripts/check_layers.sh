#!/usr/bin/env bash
# Checks the include graph of game/: every #include "..." of a game file must
# point to its own layer or to a lower one, and the subsystem folders must not
# include each other in a circle, nor the modules (a header with its source)
# inside a folder. Prints the folder graph; exits 1 on a fault.
#
# Layers, lowest first (docs/architecture.md): platform, rules, render and
# audio (side by side, neither includes the other), shell.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root/game"

rank() {
    case $1 in
    platform) echo 0 ;;
    rules) echo 1 ;;
    render | audio | net) echo 2 ;;
    shell) echo 3 ;;
    *) echo -1 ;;
    esac
}

# A file's subsystem: its folder under game/ (rules/actors, audio, ...).
subsystem() { dirname "$1"; }

faults=0
edges=$(mktemp)
modules=$(mktemp)
trap 'rm -f "$edges" "$modules"' EXIT

while IFS= read -r file; do
    from_layer=${file%%/*}
    from_rank=$(rank "$from_layer")
    if [ "$from_rank" -lt 0 ]; then
        echo "not in a layer: game/$file"
        faults=$((faults + 1))
        continue
    fi
    while IFS= read -r target; do
        [ -f "$target" ] || continue # not a game header (common/, the same folder's own)
        to_layer=${target%%/*}
        to_rank=$(rank "$to_layer")
        if [ "$to_rank" -gt "$from_rank" ] ||
            { [ "$to_rank" -eq "$from_rank" ] && [ "$to_layer" != "$from_layer" ]; }; then
            echo "upward include: game/$file ($from_layer) includes $target ($to_layer)"
            faults=$((faults + 1))
        fi
        from_dir=$(subsystem "$file")
        to_dir=$(subsystem "$target")
        [ "$from_dir" = "$to_dir" ] || echo "$from_dir $to_dir" >>"$edges"
        [ "${file%.*}" = "${target%.*}" ] || echo "${file%.*} ${target%.*}" >>"$modules"
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

echo "subsystem includes (from -> to):"
sort -u "$edges" | sed 's/^/  /; s/ \([^ ]*\)$/ -> \1/'

# tsort names the folders of a circle on its error output.
if ! sort -u "$edges" | tsort >/dev/null 2>"$edges.loop"; then
    echo "include cycle between subsystems:"
    grep -v 'input contains a loop' "$edges.loop" | sed 's/^tsort: /  /' | sort -u
    faults=$((faults + 1))
fi
if ! sort -u "$modules" | tsort >/dev/null 2>"$edges.loop"; then
    echo "include cycle between modules:"
    grep -v 'input contains a loop' "$edges.loop" | sed 's/^tsort: /  /' | sort -u
    faults=$((faults + 1))
fi
rm -f "$edges.loop"

if [ "$faults" -gt 0 ]; then
    echo "layer check: $faults fault(s)"
    exit 1
fi
echo "layer check: no upward include, no cycle"
