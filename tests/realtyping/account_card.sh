#!/usr/bin/env bash
# The real program on a virtual display (1366x768) with a window manager and a
# Turkish keyboard layout, typed into by xdotool at 80 ms a key as a person
# types: the account card "Cari Kartlar" filled from "Cari Kodu" to "Cep No."
# in the order of the screen with Enter after each field, and saved by the Enter that the last field's Enter walks to
# "Kaydet". Every key must land where the person sees it: "Yetkili Adı" Enter
# goes on to "Adres" over the "Kdv Dahil/Hariç" tick box, so the address is
# kept whole and its spaces tick nothing. The words are typed without Turkish
# letters: on a busy machine xdotool lost one now and then ("Ylmaz") or typed
# a capital one without its Shift ("çankaya"), which no keyboard does. A failure names the controls clicked
# and keeps a picture of the screen as account_card-failure.png in the test's
# output folder (DRAVONIK_TYPING_OUTPUT, else the current folder).
#   account_card.sh PROGRAM
# Waits poll with a deadline; nothing here depends on today's date.
set -euo pipefail
PROGRAM="$(realpath "$1")"
NAME=account_card
KEY_DELAY=80
. "$(dirname "$0")/desktop.sh"

# The dashboard's "Müşteri Tanımları" opens a new card; its "Cari Kodu".
click "Müşteri Tanımları (gösterge paneli)" 472 222
click "Cari Kodu (Cari Kartlar)" 155 118
for field in "C01" "ANKARA NAK" "ANKARA NAKLIYAT A.S." "ULUS" "1234567890" "120" "" "" "Ahmet Yilmaz" \
    "Mecidiyekoy Yolu No 5" "" "ANKARA" "Kizilay" "" "" "" "" "" ""; do
    [ -z "$field" ] || typed "$field"
    keys Return
done
# The last field's Enter stands on "Kaydet": one more presses it.
keys Return
wait_for "kayıt mesajı" box_up
keys Return
wait_for "ana pencere" main_active

got="$(python3 - "$WORK/prog/MUHASEBE/TEST.MDB" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
# Filtered here: the table's indexes use the program's own Turkish collation.
for row in c.execute("SELECT MID2, UNVAN, TAMUNVAN, YETKILI, Adres, Sehir, Ilce, KDV, Sil FROM Hesaplar"):
    if row[0] == "C01" and row[-1] == 0:
        print("|".join("" if v is None else str(v) for v in row[:-1]))
PY
)"
want="C01|ANKARA NAK|ANKARA NAKLIYAT A.S.|Ahmet Yilmaz|Mecidiyekoy Yolu No 5|6|Kizilay|0"
[ "$got" = "$want" ] || fail "saklanan: '$got', beklenen: '$want'"
echo "OK: $got"
