#!/usr/bin/env bash
# One user's whole session through the real program on a virtual X server, driven with real
# pointer and key events: a new package, two chained text boxes with typed and resized text,
# shapes, a page added, undo and redo of everything, Save As, Close and Open through the program's
# own chooser, a typed character, both exports, a zoomed page scrolled with the wheel, Exit
# answering No; then a first start on a 1920 x 1200 screen, where the console must lie wholly on the
# screen. Every control is found through the geometry file the program writes while
# VARNEL_GEOMETRY_FILE names one. A screenshot per stage goes into the output folder; the saved and
# exported files are checked at the end.
#
# Usage: tools/session.sh [output-folder]     (default build/session)
# Needs Xvfb, xdotool, ImageMagick, unzip and epubcheck (tools/install-packages.sh installs them).
# Exit status 0 only when every stage and check holds; otherwise the failed stage is named.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/session}
mkdir -p "$out"
out=$(cd "$out" && pwd)
release=$root/build/release
program=$release/varneldoc

stage=setup
xvfb_pid=
program_pid=
work=$(mktemp -d)

finish() {
    local rc=$?
    set +e
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    [ -d "$work/home/varnel/vnl/scratch" ] && cp -r "$work/home/varnel/vnl/scratch/." "$out/files/" 2>/dev/null
    rm -rf "$work"
    if [ "$rc" -eq 0 ]; then
        echo "session: passed (screenshots and files in $out)"
    else
        echo "session: FAILED at stage '$stage' (see $out)" >&2
    fi
    exit "$rc"
}
trap finish EXIT
trap 'exit 130' INT TERM

fail() {
    echo "session: $*" >&2
    exit 1
}

begin() {
    stage=$1
    echo "== $stage"
}

# --- the program on its own display ---

begin build
: >"$out/build.log"
if [ ! -f "$release/build.ninja" ]; then
    cmake -S "$root" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNEL_TESTS=OFF -DVARNEL_BENCH=OFF >>"$out/build.log"
fi
cmake --build "$release" -j3 --target varneldoc >>"$out/build.log"
[ -x "$program" ] || fail "no program at $program"

begin start
rm -rf "$out"/[0-9][0-9]-*.png "$out/files"
mkdir -p "$out/files"
home=$work/home
scratch=$home/varnel/vnl/scratch
geometry=$work/geometry.txt
mkdir -p "$scratch"
# A virtual screen of that size (WIDTHxHEIGHT) and the program on it, at home in that folder.
startOnScreen() {
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "$1"x24 -nolisten tcp 3>"$work/display" 2>>"$out/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb gave no display"
    export DISPLAY=:$(head -n 1 "$work/display")
    env HOME="$2" QT_QPA_PLATFORM=xcb VARNEL_GEOMETRY_FILE="$geometry" "$program" >>"$out/program.log" 2>&1 &
    program_pid=$!
}
: >"$out/xvfb.log"
: >"$out/program.log"
# The screen holds the main window and the console beside it at their default places.
startOnScreen 2800x1700 "$home"

# --- finding and using controls through the geometry file ---

alive() {
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended"
}

# "x y w h" of the last line of that name (and level); nothing without one.
where() {
    [ -f "$geometry" ] || return 0
    awk -F'\t' -v n="$1" -v l="${2:-}" '$1 == n && (l == "" || $3 == l) { r = $4 " " $5 " " $6 " " $7 } END { if (r != "") print r }' "$geometry"
}
whereCode() {
    [ -f "$geometry" ] || return 0
    awk -F'\t' -v c="$1" '$2 == c { r = $4 " " $5 " " $6 " " $7 } END { if (r != "") print r }' "$geometry"
}
# Waits until the finder answers (10 s at most) and prints its answer.
waitFor() {
    local r
    for _ in $(seq 1 100); do
        alive
        r=$("$@")
        [ -n "$r" ] && { echo "$r"; return 0; }
        sleep 0.1
    done
    fail "no '$*' in the geometry file"
}
waitGone() {
    for _ in $(seq 1 100); do
        alive
        [ -z "$("$@")" ] && return 0
        sleep 0.1
    done
    fail "'$*' still in the geometry file"
}
clickAt() {
    local x=$1 y=$2
    shift 2
    [ $# -gt 0 ] || set -- 1
    xdotool mousemove --sync "$x" "$y" click "$@"
    sleep 0.15
}
# The middle of a rectangle "x y w h".
middle() {
    echo $(($1 + $3 / 2)) $(($2 + $4 / 2))
}
# Which write of the geometry file is there: every write renames a new file over it.
stamp() {
    stat -c '%i %y' "$geometry" 2>/dev/null || echo none
}
# Waits until the program has written the file anew since the stamp: a command ends with the
# window's refresh, which writes it, and a menu or list that opens writes it too.
waitRewrite() {
    for _ in $(seq 1 100); do
        alive
        [ "$(stamp)" != "$1" ] && return 0
        sleep 0.05
    done
    fail "no refresh after the click on '$2'"
}
# Each finder runs in the shell itself (an assignment), so that its failure ends the session. A
# click on a control returns once the program has answered it.
# clickFound FINDER ARGUMENTS: the middle of what the finder answers.
clickFound() {
    local r before
    r=$(waitFor "$@")
    before=$(stamp)
    clickAt $(middle $r)
    waitRewrite "$before" "$*"
}
click() {
    clickFound where "$@"
}
clickCode() {
    clickFound whereCode "$1"
}
# The screen point at fractions of a page's rectangle, plus pixels: "x y".
pagePoint() {
    local r fx=$2 fy=$3 dx=${4:-0} dy=${5:-0}
    r=$(waitFor where "Page $1")
    set -- $r
    awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" -v fx="$fx" -v fy="$fy" -v dx="$dx" -v dy="$dy" \
        'BEGIN { printf "%d %d\n", x + w * fx + dx, y + h * fy + dy }'
}
# clickPage page fx fy [dx dy [click arguments]]
clickPage() {
    local p
    p=$(pagePoint "$1" "$2" "$3" "${4:-0}" "${5:-0}")
    shift $(($# < 5 ? $# : 5))
    clickAt $p "$@"
}
# dragPage page fx fy fx2 fy2: press, six moves, release.
dragPage() {
    local from to
    from=$(pagePoint "$1" "$2" "$3")
    to=$(pagePoint "$1" "$4" "$5")
    set -- $from $to
    xdotool mousemove --sync "$1" "$2" mousedown 1
    for s in 1 2 3 4 5 6; do
        xdotool mousemove --sync $(($1 + ($3 - $1) * s / 6)) $(($2 + ($4 - $2) * s / 6))
        sleep 0.03
    done
    xdotool mouseup 1
    sleep 0.15
}
typeText() {
    xdotool type --delay 40 "$1"
    sleep 0.2
}
# Waits until the program has written no new geometry for a moment: the last events have run.
settle() {
    local last= now
    for _ in $(seq 1 50); do
        alive
        sleep 0.25
        now=$(md5sum <"$geometry" 2>/dev/null || true)
        [ -n "$last" ] && [ "$now" = "$last" ] && return 0
        last=$now
    done
}
shots=0
shot() {
    settle
    shots=$((shots + 1))
    import -window root "$out/$(printf '%02d' "$shots")-$1.png"
}
menuItem() {
    click "$1"
    click "$2"
}

# The chooser: shown by the command, into the scratch folder, the name typed or the file picked, OK.
chooser() {
    local command=$1 name=$2
    waitGone whereCode 603
    click "$command"
    waitFor whereCode 603 >/dev/null
    settle
    local folder
    folder=$(where scratch)
    if [ -n "$folder" ]; then
        clickAt $(middle $folder) --repeat 2 --delay 100 1
        waitGone where scratch
    fi
    if [ "$command" = Open ]; then
        click "$name"
    else
        local field
        field=$(waitFor whereCode -99) # the name field, the chooser's last text field
        clickAt $(middle $field)
        typeText "$name"
    fi
    settle
    clickCode 603
    waitGone whereCode 603
}
saveAs() {
    chooser "Save As .." "$1"
    for _ in $(seq 1 50); do
        [ -s "$scratch/$1.vnl" ] && return 0
        sleep 0.1
    done
    fail "Save As wrote no $1.vnl"
}
sameContent() {
    cmp -s <(unzip -p "$scratch/$1.vnl" content.xml) <(unzip -p "$scratch/$2.vnl" content.xml) ||
        fail "content.xml of $1.vnl and $2.vnl differ"
}
# The document as its EPUB 3 export shows it, kept as exports/NAME.epub. A save would end the undo
# history, an export does not: the undo and redo stages compare exports.
exportAs() {
    rm -f "$scratch"/*-EPUB3.epub
    click "Export As EPUB3"
    local made=
    for _ in $(seq 1 100); do
        made=$(ls "$scratch"/*-EPUB3.epub 2>/dev/null | head -n 1 || true)
        [ -n "$made" ] && break
        sleep 0.1
    done
    [ -n "$made" ] || fail "Export As EPUB3 wrote no file"
    mkdir -p "$work/exports"
    mv "$made" "$work/exports/$1.epub"
}
# The same entries, and the same navigation and page documents (the package document holds the
# export's own identifier and time).
sameExport() {
    local a=$work/exports/$1.epub b=$work/exports/$2.epub entry
    cmp -s <(unzip -Z1 "$a") <(unzip -Z1 "$b") || fail "the exports $1 and $2 hold different entries"
    for entry in $(unzip -Z1 "$a" | grep -E '^(nav|pages/.*)\.xhtml$'); do
        cmp -s <(unzip -p "$a" "$entry") <(unzip -p "$b" "$entry") || fail "$entry of the exports $1 and $2 differs"
    done
}

# The console's window lies wholly on the screen of that width and height: all of it can be reached
# (no window manager moves it there).
consoleOnScreen() {
    local r
    r=$(waitFor where "Varneldoc Console")
    set -- $r "$1" "$2"
    [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le "$5" ] && [ $(($2 + $4)) -le "$6" ] ||
        fail "the console at $1,$2 ($3 x $4) reaches off the $5 x $6 screen"
}

# --- the session ---

begin "new package"
waitFor where "VarneldFX Main Window" >/dev/null
consoleOnScreen 2800 1700
shot start
click New
waitFor where "Page 1" >/dev/null
shot new-package
saveAs new
exportAs new

begin "text box"
click "Text Tool"
# Two lines of the default size fit; the second paragraph overflows once the word is larger.
dragPage 1 0.1 0.05 0.6 0.095
click "Selection Tool"
clickPage 1 0.1 0.05 20 8
typeText "Hello world"
xdotool key Return
typeText "Second paragraph"
shot typed

begin "span size"
clickPage 1 0.1 0.05 48 8 --repeat 2 --delay 80 1
settle
click "Font Size Combo" 4
click 24
waitGone where 24
shot span-size

begin shapes
click "Rect Tool"
dragPage 1 0.1 0.35 0.4 0.5
click "Ellipse Tool"
dragPage 1 0.5 0.35 0.8 0.5
click "Path Line Tool"
clickPage 1 0.1 0.6
clickPage 1 0.4 0.6
clickPage 1 0.25 0.75
click "Path Close Tool"
shot shapes

begin chain
click "Text Tool"
dragPage 1 0.55 0.6 0.9 0.8
click "Selection Tool"
# Just below each box's lower edge: the box itself, not its text.
clickPage 1 0.35 0.095 0 4
xdotool keydown ctrl
clickPage 1 0.725 0.8 0 4
xdotool keyup ctrl
click "Chain Tool"
shot chained

begin "add page"
click "Add Page"
shot page-added
exportAs before-undo

begin "undo all"
click "Macro Undo"
shot undone
exportAs undone
sameExport new undone

begin "redo all"
click "Macro Redo"
shot redone
exportAs redone
sameExport before-undo redone
saveAs session

begin close
menuItem File Close
waitGone where Canvas
shot closed

begin open
chooser Open session.vnl
waitFor where "Page 1" >/dev/null
shot opened
saveAs reopened
sameContent session reopened

begin "type one character"
clickPage 1 0.1 0.05 6 8
typeText "X"
shot one-character

begin export
click "Export As EPUB3"
click "Export As KF8"
for _ in $(seq 1 100); do
    epub=$(ls "$scratch"/*-EPUB3.epub 2>/dev/null | head -n 1 || true)
    kf8=$(ls "$scratch"/*-KF8.epub 2>/dev/null | head -n 1 || true)
    [ -n "$epub" ] && [ -n "$kf8" ] && break
    sleep 0.1
done
[ -n "$epub" ] && [ -n "$kf8" ] || fail "the exports wrote no EPUB 3 and KF8 files"
shot exported

begin wheel
# One page zoomed in until it is taller than the canvas; three notches down over the canvas move
# the page up by three steps (a tenth of the canvas's height, at least 20 pixels), not sideways.
click "One Page View"
for _ in 1 2 3 4 5; do
    click "Zoom In"
done
settle
read -r canvasX canvasY canvasW canvasH <<<"$(waitFor where Canvas)"
read -r pageX pageY _ pageH <<<"$(waitFor where "Page 1")"
[ "$pageH" -gt "$canvasH" ] || fail "after five zooms the page ($pageH) is no taller than the canvas ($canvasH)"
step=$((canvasH / 10 > 20 ? canvasH / 10 : 20))
xdotool mousemove --sync $((canvasX + canvasW / 2)) $((canvasY + canvasH / 2))
for _ in 1 2 3; do
    before=$(stamp)
    xdotool click 5
    waitRewrite "$before" "the wheel"
done
settle
read -r movedX movedY _ _ <<<"$(waitFor where "Page 1")"
moved=$((pageY - movedY))
[ "$movedX" -eq "$pageX" ] || fail "the wheel moved the page sideways ($pageX to $movedX)"
[ "$moved" -ge $((3 * step - 1)) ] && [ "$moved" -le $((3 * step + 1)) ] ||
    fail "three wheel notches moved the page $moved pixels up, not $((3 * step))"
shot wheel

begin exit
saved=$(md5sum <"$scratch/reopened.vnl")
menuItem File Exit
no=$(waitFor where No)
shot save-question
clickAt $(middle $no) # the program ends: no refresh to wait for
for _ in $(seq 1 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end after Exit"
wait "$program_pid" || fail "the program ended with status $?"
program_pid=

begin "check files"
[ "$(md5sum <"$scratch/reopened.vnl")" = "$saved" ] || fail "Exit answered No changed the saved file"
unzip -p "$scratch/reopened.vnl" content.xml >"$work/content.xml"
grep -q "world" "$work/content.xml" || fail "the saved package lacks the typed text"
grep -qE '<varnel:span[^>]*>[^<]*X' "$work/content.xml" && fail "the saved package holds the character typed after its save"
for f in "$epub" "$kf8"; do
    unzip -tq "$f" >/dev/null || fail "$(basename "$f") is no sound zip"
    unzip -p "$f" >"$work/entries"
    grep -q "world" "$work/entries" || fail "$(basename "$f") lacks the typed text"
    grep -qE '<text[^>]*>[^<]*X' "$work/entries" || fail "$(basename "$f") lacks the character typed after Open"
done
java -jar /usr/share/java/epubcheck.jar "$epub" >"$out/epubcheck-epub3.txt" 2>&1 &
check3=$!
java -jar /usr/share/java/epubcheck.jar "$kf8" >"$out/epubcheck-kf8.txt" 2>&1 &
checkKf8=$!
wait "$check3" || true
wait "$checkKf8" || true
for report in "$out/epubcheck-epub3.txt" "$out/epubcheck-kf8.txt"; do
    grep -q "Messages: 0 fatals / 0 errors / 0 warnings" "$report" || fail "epubcheck: $(grep Messages "$report" || echo no summary) ($report)"
done
begin "console on a 1920 x 1200 screen"
# A first start on a screen narrower than the console's default place reaches: it shows wholly on it.
kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=
geometry=$work/geometry-small.txt
mkdir -p "$work/home-small"
startOnScreen 1920x1200 "$work/home-small"
waitFor where "VarneldFX Main Window" >/dev/null
consoleOnScreen 1920 1200
shot small-screen
kill "$program_pid" 2>/dev/null || true
wait "$program_pid" 2>/dev/null || true
program_pid=

begin done
