# CMR consignment note. The print writes each field of the layout "CMR" into
# the cell its row names; the labels stand beside the cells the layout ships with.
sheet "Sayfa1"
orientation portrait
width A 18
width B 32
width C 14
width D 12
width E 16
width F 28
width G 14
width H 14
style title bold size=14 align=center
style label bold
style head bold align=center border=thin fill=D9D9D9 wrap
style field border=thin
style day border=thin format="dd.mm.yyyy" align=center
text A1 "CMR ULUSLARARASI HAMULE SENEDİ" title
merge A1:F1
text G2 "CMR No." label
format H2 field
text G3 "Karne No." label
format H3 field
text A3 "Gönderen" label
text A4 "Adı" label
format B4 field
text A5 "Adresi" label
format B5 field
text A6 "Şehir" label
format B6 field
text A7 "Ülke" label
format B7 field
text E3 "2. Firma" label
text E4 "Adı" label
format F4 field
text E5 "Adresi" label
format F5 field
text E6 "Şehir" label
format F6 field
text E7 "Ülke" label
format F7 field
text A8 "Alıcı" label
text A9 "Adı" label
format B9 field
text A10 "Adresi" label
format B10 field
text A11 "Şehir" label
format B11 field
text A12 "Ülke" label
format B12 field
text A14 "Yükleme Adresi" label
format B14 field
text E14 "Plaka No." label
format F14 field
text A16 "Boşaltma Adresi" label
format B16 field
text A18 "Ek Belge - 1" label
format B18 field
text A19 "Ek Belge - 2" label
format B19 field
text A20 "Ek Belge - 3" label
format B20 field
text B21 "Markaj ve No. / Koli Adedi / Ambalaj Şekli / Malın Cinsi" head
text C21 "İstatistik No." head
text D21 "Bürüt Kg." head
text E21 "Hacmi" head
text G21 "Yüklü Ağırlık" head
text A22 "Yük Bilgileri" label
format B22:E26 field
format G22 field
text A29 "Gön.Talimatları" label
format B29:B33 field
text A35 "Düzenlendiği Yer" label
text C35 "Tarih" label
text F35 "Satış Şekli" label
format B36 field
format C36 day
format F36 field
text A36 "Düz.Yeri/Tarihi" label
outline A1:H37 medium
