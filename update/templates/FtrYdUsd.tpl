# Invoice (USD): the cells of the "FATURA" print layout as the company ships it:
# the account in B8:B11 and E11, the date in G6, the plate in G8, the line in
# row 16 (columns A to I), the totals in I40:I42 and the amount in words in B40.
# Row 16 is the line row; nothing is merged below the title.
sheet "Sayfa1"
orientation portrait
width A 10
width B 34
width C:D 9
width E 14
width F:H 10
width I 16
style title bold size=14 align=center
style label bold
style head bold align=center border=thin fill=D9D9D9 wrap
style line border=thin
style money format="#,##0.00" border=thin
style total format="#,##0.00" bold border=thin
style day format="dd.mm.yyyy" align=left
text A1 "FATURA (USD)" title
merge A1:I1
text F6 "Tarih :" label
format G6 day
text A8 "Sayın :" label
text F8 "Plaka :" label
text A9 "Adres :" label
text A10 "İlçe :" label
text A11 "V.D. :" label
text D11 "V.No :" label
text A15 "KOD" head
text B15 "AÇIKLAMA" head
text C15 "MİKTAR" head
text D15 "BİRİM" head
text E15 "BİRİM FİYAT" head
text F15 "KDV %" head
text G15 "İSK. %" head
text H15 "İSKONTO" head
text I15 "TUTAR (USD)" head
format A16:D16 line
format E16 money
format F16:H16 line
format I16 money
text A39 "Yazıyla :" label
format B40 label
text H40 "TOPLAM" label
text H41 "KDV" label
text H42 "GENEL TOPLAM" label
format I40:I42 total
