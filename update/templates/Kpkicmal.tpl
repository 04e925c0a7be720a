# ÖZET İCMAL: the title in row 1, the column headings in row 2. Row 3 is the
# prototype of a country's row and row 4 the line under the table; the output
# moves both down by one for every country it writes from row 3 on, then
# writes "TOPLAM" with the five totals into the row after the last country.
sheet "Sayfa1"
orientation portrait
width A 11
width B 26
width C:E 12
width F:G 15
style title bold size=14 align=center
style head bold align=center border=thin fill=D9D9D9 wrap
style cell border=thin
style code border=thin align=center
style count border=thin format="#,##0"
style tons border=thin format="#,##0.00"
style money border=thin format="#,##0.00"
style rule border=thin
text A1 "ÖZET İCMAL" title
merge A1:G1
text A2 "Ülke Kodu" head
text B2 "Ülke Adı" head
text C2 "Sefer Sayısı" head
text D2 "Miktar (Ton)" head
text E2 "Mesafe" head
text F2 "Tutar (YTL)" head
text G2 "Tutar (USD)" head
format A3 code
format B3 cell
format C3 count
format D3 tons
format E3 count
format F3:G3 money
merge A4:G4
format A4:G4 rule
