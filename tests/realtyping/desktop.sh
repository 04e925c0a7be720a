# The real program on a virtual display (1366x768) with a window manager and a
# Turkish keyboard layout, logged in to the company TEST of 2009, for a script
# that then types into it with xdotool as a person does. Sourced:
#   PROGRAM=... NAME=... . desktop.sh
# Gives: fail, wait_for, typed, keys, click, box_up, main_active, active_is,
# and $WORK/prog/MUHASEBE/TEST.MDB, the company's database. A failure names the
# controls clicked and keeps a picture of the screen in the test's output folder
# (DRAVONIK_TYPING_OUTPUT, else the current folder) as $NAME-failure.png.
# Waits poll with a deadline; nothing here depends on today's date.
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
OUTPUT="$(realpath "${DRAVONIK_TYPING_OUTPUT:-.}")"
DEADLINE=${DRAVONIK_TYPING_DEADLINE:-60}   # seconds for one wait
TITLE="Kuvel Uluslararası Dravonik Yazılımı"

for tool in Xvfb openbox xdotool setxkbmap python3; do
    command -v "$tool" >/dev/null || { echo "eksik: $tool (./run test kurar)"; exit 1; }
done

WORK="$(mktemp -d)"
PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT

CLICKED=()   # "control (x,y)", in the order clicked
fail() {
    echo "FAIL: $*" >&2
    ((${#CLICKED[@]})) && echo "tıklananlar: ${CLICKED[*]}" >&2
    # What the display and the window manager said, for a start that never came up.
    local log
    for log in xvfb openbox; do
        [ -s "$WORK/$log.log" ] && { echo "--- $log:" >&2; tail -n 20 "$WORK/$log.log" >&2; }
    done
    # The screen as it stood, for a person looking into the failure.
    local picture="$OUTPUT/$NAME-failure.png"
    if [ -s "$WORK/fb/Xvfb_screen0" ] && mkdir -p "$OUTPUT" &&
        python3 "$HERE/xwd2png.py" "$WORK/fb/Xvfb_screen0" "$picture"; then
        echo "ekran görüntüsü: $picture" >&2
    fi
    exit 1
}
# Polls "$@" every 0.1 s until it succeeds, or fails the test after the deadline.
wait_for() {
    local what="$1"; shift
    local end=$((SECONDS + DEADLINE))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < end)) || fail "zaman aşımı: $what"
        sleep 0.1
    done
}

# A home of its own: the registry store, the error log and the documents stay here.
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_STATE_HOME="$WORK/home/.state"
export XDG_RUNTIME_DIR="$WORK/run" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORMTHEME SESSION_MANAGER

# A free display, chosen by the server itself; its screen kept in a file. The
# server keeps running as it is when its last client leaves (-noreset): without
# it, setxkbmap below, the display's only client, leaves and the server resets,
# which throws the Turkish layout away and refuses a window manager that
# connects meanwhile. Its keys do not repeat (-r): every key typed here is
# pressed and let go, and on a busy machine the typing tool's release came
# later than the repeat delay now and then ("ADMMMMMMIN").
mkdir -p "$WORK/fb"
Xvfb -displayfd 3 -noreset -r -screen 0 1366x768x24 -nolisten tcp -fbdir "$WORK/fb" 3>"$WORK/display" 2>"$WORK/xvfb.log" &
PIDS+=($!)
XVFB=$!
# The display's number is written once the server takes clients; a server
# that died is said at once, not after the deadline.
display_up() { test -s "$WORK/display" || ! kill -0 "$XVFB" 2>/dev/null; }
wait_for "sanal ekran" display_up
test -s "$WORK/display" || fail "sanal ekran kapandı"
export DISPLAY=":$(head -n1 "$WORK/display")"
# The keyboard of a Turkish office: ı, ş, ğ, ü, ö, ç and İ have keys of their own.
setxkbmap tr || fail "Türkçe klavye düzeni kurulamadı"
openbox >"$WORK/openbox.log" 2>&1 &
PIDS+=($!)
OPENBOX=$!
# Up, or gone: a window manager that died is said at once, not after the deadline.
wm_up() { ! kill -0 "$OPENBOX" 2>/dev/null || xdotool get_num_desktops; }
wait_for "pencere yöneticisi" wm_up
kill -0 "$OPENBOX" 2>/dev/null || fail "pencere yöneticisi kapandı"
# The keys typed below are the Turkish layout's: it must still be the display's.
layout="$(setxkbmap -query 2>&1 | sed -n 's/^layout: *//p')"
[ "$layout" = tr ] || fail "ekranın klavye düzeni Türkçe değil: '$layout'"
# And a key held a moment too long by a busy machine types once.
repeat="$(python3 - <<'PY' 2>&1
import ctypes, ctypes.util
class KeyboardState(ctypes.Structure):
    _fields_ = [("key_click_percent", ctypes.c_int), ("bell_percent", ctypes.c_int),
                ("bell_pitch", ctypes.c_uint), ("bell_duration", ctypes.c_uint), ("led_mask", ctypes.c_ulong),
                ("global_auto_repeat", ctypes.c_int), ("auto_repeats", ctypes.c_char * 32)]
x = ctypes.CDLL(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(x.XOpenDisplay(None))
state = KeyboardState()
x.XGetKeyboardControl(display, ctypes.byref(state))
x.XCloseDisplay(display)
print("on" if state.global_auto_repeat else "off")
PY
)"
[ "$repeat" = off ] || fail "ekranın tuşları basılı kalınca yineleniyor: '$repeat'"

# A program folder made by the setup, with the company TEST of 2009.
"$PROGRAM" --setup "$WORK/prog" >/dev/null
cp "$WORK/prog/Cari_Hesap.mdb" "$WORK/prog/MUHASEBE/TEST.MDB"
python3 - "$WORK/prog/MUHASEBE/TEST.MDB" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.execute("UPDATE SIRKET SET SIRKETCODE = 'TEST', DONEM = '2009'")
c.commit()
PY
cd "$WORK/prog"

start() {
    "$PROGRAM" >>"$WORK/program.log" 2>&1 &
    PROGRAM_PID=$!
    PIDS+=("$PROGRAM_PID")
}
active_name() { xdotool getactivewindow getwindowname 2>/dev/null; }
active_is() { [ "$(active_name)" = "$1" ]; }
# The main window: the program's one large window of its title.
main_window() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        if ((WIDTH > 1000)); then echo "$id"; return 0; fi
    done
    return 1
}
# A message box of the program is the active window (not the main window).
box_up() {
    local active main
    active="$(xdotool getactivewindow 2>/dev/null)" && main="$(main_window)" || return 1
    [ "$active" != "$main" ] && active_is "$TITLE"
}
main_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$(main_window)" ]; }
gone() { ! kill -0 "$1" 2>/dev/null; }
typed() { xdotool type --delay "${KEY_DELAY:-60}" -- "$1"; }
keys() { xdotool key --delay "${KEY_DELAY:-60}" "$@"; }

# The first start on a machine records its settings and asks for a restart.
start
first_window() { active_is "Giriş" || box_up; }
wait_for "ilk pencere" first_window
if ! active_is "Giriş"; then
    keys Return
    wait_for "programın kapanması" gone "$PROGRAM_PID"
    start
fi
wait_for "giriş penceresi" active_is "Giriş"

# The login: user, password, the company from the list, "Onayla"; the
# administrator is given access to the company it asks about: "Evet", moved to
# (a question's default is "Hayır").
typed "ADMIN"; keys Return
typed "admin"; keys Return Down Return space
wait_for "şirket yetkisi sorusu" box_up
keys shift+Tab Return
wait_for "ana pencere" main_active

# The main window fills the screen (maximized under the title bar), so the
# dashboard's buttons and the windows' boxes stand at fixed points of it. The
# windows inside the main window are none of the window system's: the program
# takes the clicks and keys in the order they come.
#   click CONTROL X Y
click() {
    CLICKED+=("\"$1\" ($2,$3)")
    xdotool mousemove --sync "$2" "$3" click 1
}
