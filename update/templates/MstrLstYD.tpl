# MÜŞTERİ LİSTESİ: the title in row 1, the column headings in row 6; the
# customer list writes one card a row from row 7 on, columns A to L.
sheet "Sayfa1"
orientation landscape
width A:L 12
width B 30
width E 30
style title bold size=14 align=center
style head bold align=center border=thin fill=D9D9D9
text A1 "MÜŞTERİ LİSTESİ" title
merge A1:L1
text A6 "Kodu" head
text B6 "Tam Ünvanı" head
text C6 "V.Dairesi" head
text D6 "V.No." head
text E6 "Adres" head
text F6 "Şehir" head
text G6 "İlçe" head
text H6 "1.Tel" head
text I6 "2.Tel" head
text J6 "Fax No." head
text K6 "E-Mail" head
text L6 "Web" head
