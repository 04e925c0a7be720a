# Monthly summary table. A page is rows 1 to 50: the page head in rows 1 to 7
# (heading texts in H3, H4, V3, V4; column headings in rows 6 and 7), summary
# rows 8 to 34, the page subtotal row marked "T" in A35 and the grand-total
# row marked "TT" in A37. The output copies the whole page for every further
# 27 rows, so every page carries the head, the formats and both markers.
sheet "Sayfa1"
orientation landscape
width A:B 7
width C:G 2.5
width H 22
width I:L 2.5
width M 14
width N:Q 2.5
width R 14
width S:U 9
width V:W 13
style title bold size=12 align=center
style label bold
style head bold align=center border=thin fill=D9D9D9 wrap
style mark bold
style cell border=thin
style code border=thin align=center
style count border=thin format="#,##0"
style tons border=thin format="#,##0.000"
style money border=thin format="#,##0.00"
style total bold border=thin
style tcount bold border=thin format="#,##0"
style ttons bold border=thin format="#,##0.000"
style tmoney bold border=thin format="#,##0.00"
text A1 "YURT İÇİ EŞYA TAŞIMACILIĞI İCMAL TABLOSU" title
merge A1:W1
text A3 "Firma Ünvanı :" label
merge A3:G3
text A4 "U-NET Firma No. :" label
merge A4:G4
merge H3:R3
merge H4:R4
text S3 "Belge Türü :" label
merge S3:U3
text S4 "Belge Numarası :" label
merge S4:U4
merge V3:W3
merge V4:W4
text A6 "İşlem Ayı" head
merge A6:A7
text B6 "Taşıma Türü" head
merge B6:B7
text C6 "Yük Kodu" head
merge C6:G7
text H6 "Yükün Cinsi" head
merge H6:H7
text I6 "Ülke Kodu" head
merge I6:L7
text M6 "Yükleme Yeri" head
merge M6:M7
text N6 "Ülke Kodu" head
merge N6:Q7
text R6 "Boşaltma Yeri" head
merge R6:R7
text S6 "Sefer Sayısı" head
merge S6:S7
text T6 "Miktar Ton" head
merge T6:T7
text U6 "Mesafe" head
merge U6:U7
text V6 "Ücret (YTL)" head
merge V6:V7
text W6 "Ücret (USD)" head
merge W6:W7
format A8:B34 code
format C8:G34 code
format H8:H34 cell
format I8:L34 code
format M8:M34 cell
format N8:Q34 code
format R8:R34 cell
format S8:S34 count
format T8:T34 tons
format U8:U34 count
format V8:W34 money
text A35 "T" mark
text H35 "SAYFA TOPLAMI" total
format S35 tcount
format T35 ttons
format U35 tcount
format V35:W35 tmoney
text A37 "TT" mark
text H37 "GENEL TOPLAM" total
format S37 tcount
format T37 ttons
format U37 tcount
format V37:W37 tmoney
