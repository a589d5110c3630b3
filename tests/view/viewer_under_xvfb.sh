#!/usr/bin/env bash
# vormi view in a virtual X display (xvfb-run picks a free display number, so runs in
# parallel do not collide): the window shows the picture and the formula, the classic look
# on its key, pointer moves over known atoms report those atoms in either look, mode keys
# and PageDown change what is shown. Usage: viewer_under_xvfb.sh VORMI [KEEP_DIR]  (KEEP_DIR keeps the screenshots)
set -euo pipefail
[ -n "${VORMI_VIEW_TEST_TRACE:-}" ] && set -x
vormi=$1
keep=${2:-}

if [ -z "${VORMI_VIEW_TEST_DISPLAY:-}" ]; then
  for tool in xvfb-run xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)" >&2; exit 1; }
  done
  exec timeout 100 xvfb-run -a -s "-screen 0 1024x768x24" \
    env VORMI_VIEW_TEST_DISPLAY=1 bash "$0" "$@"
fi

work=$(mktemp -d)
viewer=
cleanup() {
  if [ -n "$viewer" ]; then kill "$viewer" 2>/dev/null || true; wait "$viewer" 2>/dev/null || true; fi
  if [ -n "$keep" ]; then mkdir -p "$keep" && cp "$work"/*.png "$work"/*.txt "$keep"/ 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Record 1: C-O-N in a straight line along x; in the classic look drawn 60 pixels a bond (a
# fifth of the smaller side) around the middle of a 400 x 300 view: atoms at (140, 150),
# (200, 150), (260, 150).
# Record 2: cyclopropane.
cat >"$work/two.sdf" <<'SDF'
linear
  test

  3  2  0  0  0  0  0  0  0  0999 V2000
    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.5000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
    3.0000    0.0000    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  0  0  0  0
  2  3  1  0  0  0  0
M  END
$$$$
ring
  test

  3  3  0  0  0  0  0  0  0  0999 V2000
    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.5000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    0.7500    1.3000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  0  0  0  0
  2  3  1  0  0  0  0
  3  1  1  0  0  0  0
M  END
$$$$
SDF

"$vormi" view "$work/two.sdf" --size 400x300 --report-pointer >"$work/reports.txt" 2>"$work/stderr.txt" &
viewer=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'vormi view' | head -1) ||
  fail "no viewer window appeared: $(cat "$work/stderr.txt")"

# Pixels of one colour (within a fuzz, for antialiased labels) in the view, and dark pixels
# in the formula below.
pixels_of() { convert "$1" -crop 400x300+0+0 +repage -fuzz "${3:-0}%" -fill black +opaque "$2" \
                -fill white -opaque "$2" -format '%[fx:round(w*h*mean)]' info:; }
maroon() { pixels_of "$1" '#800000'; }
red() { pixels_of "$1" '#DD1111' 12; }
blue() { pixels_of "$1" '#2233CC' 12; }
white() { pixels_of "$1" '#FFFFFF'; }
dark() { convert "$1" -crop 400x24+0+300 +repage -colorspace gray -threshold 40% \
           -format '%[fx:round(w*h*(1-mean))]' info:; }
shot() {  # waits until the window shows a picture that passes `$2` (up to 10 s)
  for _ in $(seq 50); do
    import -window "$window" "$work/$1.png" 2>/dev/null && "$2" "$work/$1.png" && return 0
    sleep 0.2
  done
  return 1
}
# Reports of pointer moves: each "X Y ATOM SYMBOL DIST-PATTERN" must be reported as such
# (each position asked once in the whole run: the first report of a position counts).
expect_reports() {
  local move
  for move in "$@"; do
    set -- $move
    timeout 5 xdotool mousemove --window "$window" "$1" "$2"
    for _ in $(seq 25); do grep -q "^$1 $2 atom" "$work/reports.txt" && break; sleep 0.2; done
    grep -Eq "^$1 $2 atom $3 $4 $5\$" "$work/reports.txt" ||
      fail "pointer at ($1, $2): expected atom $3 $4, got: $(grep "^$1 $2 " "$work/reports.txt" || echo nothing)"
  done
}

# By default the picture: white, the O label red and the N label blue.
is_picture() { [ "$(white "$1")" -ge 100000 ] && [ "$(red "$1")" -ge 15 ] && [ "$(blue "$1")" -ge 15 ]; }
shot first is_picture ||
  fail "the picture does not show (white $(white "$work/first.png"), red $(red "$work/first.png"), blue $(blue "$work/first.png"))"
[ "$(dark "$work/first.png")" -ge 15 ] || fail "the formula does not show"
# The middle of a label's pixels (the O in red, the NH2 in blue) is in its box: the report names
# its atom.
centre_of() {
  local box
  box=$(convert "$1" -crop 400x300+0+0 +repage -fuzz 12% -fill black +opaque "$2" \
          -fill white -opaque "$2" -format '%@' info:)
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no $2 pixels: $box"
  echo "$((BASH_REMATCH[3] + BASH_REMATCH[1] / 2)) $((BASH_REMATCH[4] + BASH_REMATCH[2] / 2))"
}
expect_reports "$(centre_of "$work/first.png" '#DD1111') 2 O [0-9]+\.[0-9]{2}" \
  "$(centre_of "$work/first.png" '#2233CC') 3 N [0-9]+\.[0-9]{2}" "10 10 0 - -"

# s: the classic skeleton look, maroon on the button face, 60 pixels a bond around the middle.
timeout 5 xdotool windowfocus --sync "$window"
timeout 5 xdotool key s
has_structure() { [ "$(maroon "$1")" -ge 20 ]; }
shot classic has_structure || fail "the classic look does not show (maroon pixels: $(maroon "$work/classic.png"))"

# Over an atom the report names it; in a corner, far from every atom, it names none.
expect_reports "141 151 1 C [0-9]+\.[0-9]{2}" "200 149 2 O [0-9]+\.[0-9]{2}" \
  "259 150 3 N [0-9]+\.[0-9]{2}" "12 12 0 - -"

# A mode key puts labels on every atom; PageDown shows the second record.
timeout 5 xdotool key a
differs_from() { [ "$(compare -metric AE "$work/$1.png" "$2" null: 2>&1 || true)" -gt 20 ]; }
differs_from_classic() { differs_from classic "$1"; }
shot labelled differs_from_classic || fail "the mode key changed nothing"
timeout 5 xdotool key Next
for _ in $(seq 25); do
  case "$(xdotool getwindowname "$window")" in *"(2 of 2)"*) break ;; esac
  sleep 0.2
done
case "$(xdotool getwindowname "$window")" in
  *"ring (2 of 2)"*) ;;
  *) fail "PageDown did not show record 2: $(xdotool getwindowname "$window")" ;;
esac
differs_from_labelled() { differs_from labelled "$1"; }
shot second differs_from_labelled || fail "record 2 looks like record 1"
# p: back to the picture (no maroon left).
timeout 5 xdotool key p
no_maroon() { [ "$(maroon "$1")" -eq 0 ] && [ "$(white "$1")" -ge 100000 ]; }
shot picture_again no_maroon || fail "p did not bring the picture back"
echo "viewer under Xvfb: picture, classic look, formula, pointer reports, mode keys and PageDown as expected"
