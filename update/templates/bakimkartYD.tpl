# Maintenance card of one vehicle, landscape. The list writes the plate, make
# and model into C2, E2 and G2, and from row 5 on the line number, a date,
# texts and numbers in columns A to I under row 4's headings.
sheet "Sayfa1"
orientation landscape
width A 6
width B 12
width C:D 24
width E:H 12
width I 30
style title bold size=14 align=center
style label bold
style head bold align=center border=thin fill=D9D9D9 wrap
style day format="dd.mm.yyyy"
style money format="#,##0.00"
text A1 "ARAÇ BAKIM KARTI" title
merge A1:I1
text B2 "Plaka :" label
text D2 "Marka :" label
text F2 "Model :" label
text A4 "SIRA" head
text B4 "TARİH" head
text C4 "YAPILAN İŞLEMLER" head
text D4 "YAPILDIĞI YER" head
text E4 "KM." head
text F4 "TUTAR YTL" head
text G4 "TUTAR USD" head
text H4 "TUTAR EURO" head
text I4 "AÇIKLAMA" head
format B5:B500 day
format F5:H500 money
