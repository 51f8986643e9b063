# Sourced by the scripts that run a program in a real window: an X server of its own, a program
# started with --notify-idle, and waits on its signals or on what it shows instead of sleeps.
# Callers set `build` (the build folder) and `work` (a temporary folder) and `trap end_x_session
# EXIT`; a script with more to end defines on_session_end, which end_x_session calls first.
#
# Every input goes through tap, send_tap, drag_and_look, press, send_press, type_text or
# request_close, which count the stylus lifts, key releases and close requests they send. The
# program's idle lines ("idle LIFTS KEYS CLOSES") count those it has handled, so wait_for_idle knows
# when all input so far has been dealt with and shown, however late a busy program reads it. Every wait is bounded by $bound seconds and fails saying what it waited
# for; a failing script then prints what it saw (a screenshot in the build folder, the program's
# log, and the peer's log when $peer_log names one).

bound=${SCRIVELARK_SCRIPT_BOUND:-60}
lifts=0
keys=0
closes=0
program=
x_server=
signals=

# Ends the script with a failure; end_x_session reports what the script saw.
fail() {
  echo "FAIL: $*"
  exit 1
}

# Starts Xvfb on a display number it picks itself (so parallel tests never collide) with a screen
# of $1 (default 800x800) and exports DISPLAY. A letter the keymap lacks gets a key of its own
# before anything is typed: xdotool would otherwise bind it to a spare key for the moment of the
# press only, and a busy program that reads the key after the binding is taken back gets nothing.
# The server keeps that key because it never resets: by default Xvfb goes back to its first
# keymap whenever its last client leaves, as the binding's own client does the moment it is done.
start_x_session() {
  local size=${1:-800x800} deadline=$((SECONDS + bound))
  # A second session of one script must not read the number of the first.
  rm -f "$work/display_number"
  Xvfb -displayfd 1 -noreset -screen 0 "${size}x24" -nolisten tcp >"$work/display_number" 2>"$work/xvfb.log" &
  x_server=$!
  until [ -s "$work/display_number" ]; do
    kill -0 "$x_server" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ] || {
      cat "$work/xvfb.log"
      x_server=
      fail "Xvfb did not start"
    }
    sleep 0.05
  done
  export DISPLAY=":$(head -n 1 "$work/display_number")"
  bind_spare_keys é || fail "no spare key for é"
}

# Binds each letter given to a key of the keymap that has none (through Xlib, which every X
# client here links).
bind_spare_keys() {
  python3 - "$@" <<'PY'
import ctypes, ctypes.util, sys
x = ctypes.CDLL(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
x.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
x.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
display = ctypes.c_void_p(x.XOpenDisplay(None))
if not display:
    sys.exit(1)
per_key = ctypes.c_int()
first, count = 8, 248
table = x.XGetKeyboardMapping(display, first, count, ctypes.byref(per_key))
free = [first + k for k in range(count) if all(table[k * per_key.value + j] == 0 for j in range(per_key.value))]
for letter, key in zip(sys.argv[1:], free):
    # Keysyms of Latin-1 letters are their code points.
    x.XChangeKeyboardMapping(display, key, 1, (ctypes.c_ulong * 1)(ord(letter)), 1)
x.XSync(display, 0)
sys.exit(0 if len(free) >= len(sys.argv) - 1 else 1)
PY
}

# Starts a program (its command line follows) with its idle signals in $work/signals and its
# output in $work/program.log.
start_program() {
  signals="$work/signals"
  : >"$signals"
  lifts=0
  keys=0
  closes=0
  "$@" --notify-idle "$signals" >"$work/program.out" 2>"$work/program.log" &
  program=$!
}

# Waits until the program has handled all input sent so far and shown the screen: an idle line
# that counts at least the lifts, key releases and close requests sent (the first line says it is
# ready).
wait_for_idle() {
  local line seen_lifts seen_keys seen_closes deadline=$((SECONDS + bound))
  while :; do
    line=$(tail -n 1 "$signals")
    read -r _ seen_lifts seen_keys seen_closes <<<"$line"
    [ -n "$line" ] && [ "${seen_lifts:-0}" -ge "$lifts" ] && [ "${seen_keys:-0}" -ge "$keys" ] &&
      [ "${seen_closes:-0}" -ge "$closes" ] && return 0
    program_running || fail "the program ended before it had handled its input (last signal: ${line:-none})"
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "the program did not handle $lifts lifts, $keys key releases and $closes close requests within $bound s (last signal: ${line:-none})"
    sleep 0.05
  done
}

# Waits until the command that follows $1 (what is waited for, in words) succeeds, trying again
# while the program runs, at most $bound seconds.
wait_until() {
  local what=$1 deadline=$((SECONDS + bound))
  shift
  until "$@"; do
    [ -z "$program" ] || program_running || fail "the program ended while waiting for $what"
    [ "$SECONDS" -lt "$deadline" ] || fail "waited $bound s for $what"
    sleep 0.1
  done
}

# The program's visible window, found by its process: in a UTF-8 locale the legacy window name is
# in an encoding that xdotool cannot read, so a search by name misses it.
find_window() {
  local window
  window=$(timeout "$bound" xdotool search --sync --onlyvisible --pid "$program" | head -n 1)
  if [ -z "$window" ]; then
    { echo "no window for the program"; xwininfo -root -tree; } >&2
    return 1
  fi
  echo "$window"
}

# Finds the program's window once it is ready, gives it the keyboard and sets `window` and the
# window's place (X, Y, WIDTH, HEIGHT).
take_window() {
  wait_for_idle
  window=$(find_window) || fail "the program shows no window"
  xdotool windowfocus --sync "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

# A device in folder $1 whose settings are a fresh start's, except that they keep the toolbar out
# for an hour, so that its fold-away timer cannot fire between a script's steps. With a settings
# file there is no first-start box. (An element left out keeps the fresh start's values; an
# attribute left out of an element would not.)
prepare_device() {
  mkdir -p "$1/My Documents" "$1/Program Files/Scrivelark"
  cat >"$1/Program Files/Scrivelark/Scrivelark.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8" ?>
<Settings>
  <System StartOpt="0" JpegSubSample="1" CameraXRes="640" CameraYRes="480" CameraRotation="-90"
          SkinDefault="Renaissance" BulbTimerDelay="3600" XButtonClose="0" EmailImgExt="jpg" />
  <Session PenStyleIndex="1" PenColorIndex="0" />
</Settings>
XML
}

# Starts the program from build folder $1 on the device in $work/device (prepared unless it is
# there) on an 800 x 800 display, and takes its window.
start_scrivelark() {
  [ -d "$work/device" ] || prepare_device "$work/device"
  start_x_session 800x800
  start_program "$1/scrivelark" --device "$work/device"
  take_window
}

# On a fresh device the program first says that it has no settings file; Return answers the box
# (its one button), and the call returns once the program has handled it.
answer_first_start_box() {
  press Return
}

# Clicks window pixel ($1, $2) without waiting (a click that ends the program, for one).
send_tap() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  lifts=$((lifts + 1))
}

# Clicks window pixel ($1, $2) and waits until the program has handled it.
tap() {
  send_tap "$1" "$2"
  wait_for_idle
}

# Takes a screenshot ($work/screen.png) once the program has handled all input sent.
look() {
  wait_for_idle
  import -window root "$work/screen.png"
}

# Clicks window pixel ($1, $2) and takes a screenshot once the program has handled it.
tap_and_look() {
  send_tap "$1" "$2"
  look
}

# Presses keys (xdotool key names, "ctrl+Home" a chord) in the window with the keyboard without
# waiting (keys that end the program, for one).
send_press() {
  local chord parts
  keep_keyboard
  xdotool key --delay 30 "$@"
  for chord in "$@"; do
    IFS=+ read -r -a parts <<<"$chord"
    keys=$((keys + ${#parts[@]}))
  done
}

# Gives the window the keyboard again before keys are sent, should anything have taken it since
# take_window: keys sent elsewhere would never reach the program.
keep_keyboard() {
  timeout "$bound" xdotool windowfocus --sync "$window" || fail "the window cannot take the keyboard"
}

# Presses keys in the window and waits until the program has handled them.
press() {
  send_press "$@"
  wait_for_idle
}

# Asks the window to close as a window manager's close button does (the client message
# WM_PROTOCOLS / WM_DELETE_WINDOW: the test display runs no window manager, and xdotool only
# destroys or kills a window), without waiting.
request_close() {
  python3 - "$window" <<'PY' || fail "the close request was not sent"
import ctypes, ctypes.util, sys
x = ctypes.CDLL(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]
display = x.XOpenDisplay(None)
if not display:
    sys.exit(1)
event = Event()
event.client.type = 33  # ClientMessage
event.client.window = int(sys.argv[1])
event.client.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.client.format = 32
event.client.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
sent = x.XSendEvent(display, event.client.window, 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
sys.exit(0 if sent else 1)
PY
  closes=$((closes + 1))
}

# Types text $1 into the window with the keyboard, and waits until the program has handled it.
# Each character is one key release, and one more for Shift where the keymap needs it.
type_text() {
  local text=$1 i c LC_ALL=C.UTF-8
  keep_keyboard
  xdotool type --delay 30 "$text"
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    case "$c" in
      [A-Z] | [~!@#\$%^\&*\(\)_+{}\|:\"\<\>?]) keys=$((keys + 2)) ;;
      *) keys=$((keys + 1)) ;;
    esac
  done
  wait_for_idle
}

# Drags the stylus across the window along row $3 from x $1 to x $2 (window pixels, steps of 10),
# and takes a screenshot once the program has handled the lift.
drag_and_look() {
  local from=$1 to=$2 row=$3 x
  xdotool mousemove --window "$window" "$from" "$row" mousedown 1
  for x in $(seq $((from + 10)) 10 "$to"); do xdotool mousemove --window "$window" "$x" "$row"; done
  xdotool mouseup 1
  lifts=$((lifts + 1))
  look
}

# Whether the program still runs: an ended one stays a zombie until waited for, which kill -0
# still finds.
program_running() {
  local state
  state=$(sed 's/.*) //' "/proc/$program/stat" 2>/dev/null | cut -d' ' -f1)
  [ -n "$state" ] && [ "$state" != Z ]
}

# True once the program has ended, within $1 seconds.
program_ends_within() {
  local deadline=$((SECONDS + $1))
  while program_running; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Waits (bounded) for the program to end and sets `code` to its exit code.
wait_for_program_exit() {
  code=0
  program_ends_within "$bound" || fail "the program did not end within $bound s"
  wait "$program" || code=$?
  program=
}

# The colour of pixel ($1, $2) of the last screenshot ($work/screen.png) as "red,green,blue".
pixel() {
  convert "$work/screen.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}

# What a failed script saw: the screen now (and its last look), the idle signals against the input
# sent, the program's log and the peer's.
report_failure() {
  local name log
  name=$(basename "$0" .sh)
  echo "---- what $name saw"
  if [ -n "$x_server" ] && kill -0 "$x_server" 2>/dev/null && import -window root "$build/${name}_failure.png" 2>/dev/null; then
    echo "the screen at the failure: $build/${name}_failure.png"
  fi
  if [ -s "$work/screen.png" ] && cp "$work/screen.png" "$build/${name}_last_look.png" 2>/dev/null; then
    echo "the script's last look: $build/${name}_last_look.png"
  fi
  if [ -n "$signals" ]; then
    echo "input sent: $lifts lifts, $keys key releases, $closes close requests; the program's last signal: $(tail -n 1 "$signals" 2>/dev/null)"
  fi
  for log in "$work/program.log" "${peer_log:-}" "$work/xvfb.log"; do
    if [ -n "$log" ] && [ -f "$log" ]; then
      echo "---- $log"
      cat "$log"
    fi
  done
}

# Ends the program and the X server. The program is waited for (five seconds, then killed): asked
# to end, it may still be writing its settings into $work, which the caller removes next.
stop_x_session() {
  if [ -n "$program" ] && kill "$program" 2>/dev/null; then
    program_ends_within 5 || kill -KILL "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
  fi
  program=
  [ -n "$x_server" ] && kill "$x_server" 2>/dev/null || true
}

# The EXIT trap: on a failure, says what the script saw; then ends everything and removes $work.
end_x_session() {
  local status=$?
  [ "$status" -eq 0 ] || report_failure
  if declare -F on_session_end >/dev/null; then on_session_end || true; fi
  stop_x_session
  rm -rf "$work"
  exit "$status"
}
