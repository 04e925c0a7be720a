# GELİR-GİDER TABLOSU: the title in row 1 (the window writes the range before
# it), the column captions in row 3. The window writes one vehicle a row from
# row 4 on (A plate, B income, C expense, D profit), the three totals three rows
# below the last vehicle (labels in A, amounts in D), the heading pair of the
# expense types three rows further and the types from two rows below it (A
# name, B amount).
sheet "Sayfa1"
orientation portrait
width A 34
width B:D 16
style title bold size=12 align=center
style head bold align=center border=thin fill=D9D9D9
style money format="#,##0.00" align=right
text A1 "GELİR-GİDER TABLOSU" title
merge A1:D1
text A3 "Plaka No." head
text B3 "Gelirler" head
text C3 "Giderler" head
text D3 "Kar/Zarar" head
format B4:D1000 money
