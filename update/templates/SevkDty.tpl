# Shipment-detail letter of the statement's invoice panel, landscape: the
# company in A1, the account in A3, the city in D4, the sentences in A6 and
# A7; row 9 the column heads, row 10 the prototype line (columns A to N) that
# the letter copies down one row per line; the totals go into L and N after
# the lines. Nothing is merged from row 8 down.
sheet "Sayfa1"
orientation landscape
width A 5
width B:E 10
width F:I 16
width J 14
width K:L 9
width M:N 12
style title bold size=14
style label bold
style head bold align=center border=thin fill=D9D9D9 wrap
style line border=thin
style money format="#,##0.00" border=thin
format A1 title
merge A1:N1
format A3 label
text A9 "NO" head
text B9 "SEFER NO" head
text C9 "TARİH" head
text D9 "KARNE NO" head
text E9 "PLAKA" head
text F9 "GÖNDEREN" head
text G9 "ALICI" head
text H9 "YÜKLEME YERİ" head
text I9 "BOŞALTMA YERİ" head
text J9 "MALIN CİNSİ" head
text K9 "ADET/KG" head
text L9 "BİRİM" head
text M9 "FİYAT" head
text N9 "TUTAR YTL" head
format A10:L10 line
format M10:N10 money
