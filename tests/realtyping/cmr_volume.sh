#!/usr/bin/env bash
# The real program on a virtual display (1366x768) with a window manager and
# a Turkish keyboard layout (desktop.sh), typed into by xdotool at 60 ms a key
# as a person types: in the CMR window "Hacmi" gets "80 m3", Enter, and
# "Kapikule gumrugunden cikis" follows at once. Every key must land where the
# person sees it: the volume stays 80, the words are the next goods line, no
# message box takes them. The words are typed without Turkish letters, as they
# were before the layout was Turkish (account_card.sh types them). The clicks
# go to fixed points of the screen: a failure names the controls clicked and
# their points, and keeps a picture of the screen in the test's output folder
# (DRAVONIK_TYPING_OUTPUT, else the current folder) as cmr_volume-failure.png.
#   cmr_volume.sh PROGRAM
# Waits poll with a deadline; nothing here depends on today's date.
set -euo pipefail
PROGRAM="$(realpath "$1")"
NAME=cmr_volume
. "$(dirname "$0")/desktop.sh"

# The dashboard's "CMR", then "Hacmi" of the first goods line.
click "CMR (gösterge paneli)" 760 286
click "Hacmi (CMR, ilk yük satırı)" 720 354
typed "80 m3"
keys Return
typed "Kapikule gumrugunden cikis"

# "Kayıt", and its message closed.
click "Kayıt (CMR)" 50 84
wait_for "kayıt mesajı" box_up
keys Return
wait_for "ana pencere" main_active

got="$(python3 - "$WORK/prog/MUHASEBE/TEST.MDB" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
for row in c.execute("SELECT Yuk_Hcm1, Yuk2 FROM CMR"):
    print("|".join("" if v is None else str(v) for v in row))
PY
)"
[ "$got" = "80|Kapikule gumrugunden cikis" ] || fail "saklanan: '$got'"
echo "OK: $got"
