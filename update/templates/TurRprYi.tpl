# TUR RAPORU: the title in row 1, the plate beside "Plaka" in B3, the column
# captions in row 5. The report writes the statement's lines from row 6 on (A
# tour, B date, C "Gelir" or "Gider", D route or expense type, E account, F
# quantity as text, G revenue, H expense), a five-row block under each tour
# (kilometres and fuel typed by the user in C, the tour's totals in G and H)
# and the vehicle summary under the last block (names in F, amounts in H).
sheet "Sayfa1"
orientation landscape
width A 10
width B 14
width C 10
width D 32
width E 32
width F 22
width G:H 18
style title bold size=14 align=center
style head bold align=center border=thin fill=D9D9D9
style label bold align=right
style plate bold
style day format="dd.mm.yyyy" align=center
style money format="#,##0.00" align=right
text A1 "TUR RAPORU" title
merge A1:H1
text A3 "Plaka" label
format B3 plate
text A5 "Tur" head
text B5 "Tarih" head
text C5 "İşlem" head
text D5 "İzahat" head
text E5 "Hesap Adı" head
text F5 "Miktar" head
text G5 "Gelir" head
text H5 "Gider" head
format B6:B1000 day
format G6:H1000 money
