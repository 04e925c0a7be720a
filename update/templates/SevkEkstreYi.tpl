# SEVKİYAT EKSTRESİ: the title in row 1, the column captions in row 5. The
# statement writes one line a row from row 6 on (A plate, B date, C "Gelir" or
# "Gider", D route or expense type, E account, F quantity as text, G revenue,
# H expense), leaves one row empty and writes the three totals below it, their
# labels in G and the amounts in H.
sheet "Sayfa1"
orientation landscape
width A 12
width B 11
width C 8
width D 32
width E 32
width F 12
width G:H 18
style title bold size=14 align=center
style head bold align=center border=thin fill=D9D9D9
style day format="dd.mm.yyyy" align=center
style money format="#,##0.00" align=right
style qty align=right
text A1 "SEVKİYAT EKSTRESİ" title
merge A1:H1
text A5 "Plaka No." head
text B5 "Tarih" head
text C5 "İşlem" head
text D5 "İzahat" head
text E5 "Hesap Adı" head
text F5 "Miktar" head
text G5 "Gelir" head
text H5 "Gider" head
format B6:B1000 day
format F6:F1000 qty
format G6:H1000 money
