# Other expenses, portrait. The list writes from row 5 on the line number, a
# date, texts and numbers in columns A to G under row 4's headings.
sheet "Sayfa1"
orientation portrait
width A 6
width B 12
width C 30
width D 24
width E:G 12
style title bold size=14 align=center
style head bold align=center border=thin fill=D9D9D9 wrap
style day format="dd.mm.yyyy"
style money format="#,##0.00"
text A1 "DİĞER MASRAFLAR" title
merge A1:G1
text A4 "SIRA" head
text B4 "TARİH" head
text C4 "MASRAF TANIMI" head
text D4 "AÇIKLAMA" head
text E4 "TUTAR YTL" head
text F4 "TUTAR USD" head
text G4 "TUTAR EURO" head
format B5:B500 day
format E5:G500 money
