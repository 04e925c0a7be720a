# Fuel purchases of one vehicle, landscape. The list writes every value as
# text from row 3 on, columns A to I, under row 2's headings.
sheet "Sayfa1"
orientation landscape
width A:F 12
width G:H 18
width I 30
style title bold size=14 align=center
style head bold align=center border=thin fill=D9D9D9 wrap
text A1 "YAKIT LİSTESİ" title
merge A1:I1
text A2 "TARİH" head
text B2 "SON KM." head
text C2 "LİTRE" head
text D2 "TUTAR YTL" head
text E2 "TUTAR USD" head
text F2 "TUTAR EURO" head
text G2 "ALINAN FİRMA" head
text H2 "YAKIT TÜRÜ" head
text I2 "AÇIKLAMA" head
