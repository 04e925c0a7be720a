# VARIŞ İHBARI: the arrival notice, portrait. The output writes the sender's
# full title and contact into B4 and B5, the date into G4, the notice's fields
# into E15 to E21 and the total weight into E24 (labels in column B beside
# them), and the company's name, address, city, telephone and fax into A44 to A48.
sheet "Sayfa1"
orientation portrait
width A 14
width B:D 12
width E 40
width F 10
width G 12
style title bold size=14 align=center
style label bold
style day format="dd.mm.yyyy" align=left
style weight format="#,##0" align=left
text A1 "VARIŞ İHBARI" title
merge A1:G1
text A4 "Firma" label
text A5 "Yetkili" label
text F4 "Tarih" label
format G4 day
text B15 "Gönderen" label
text B16 "Alıcı" label
text B17 "Araç Plakası" label
text B18 "Teslim Tarihi" label
format E18 day
text B19 "Çıkış Gümrüğü" label
text B20 "Varış Gümrüğü" label
text B21 "Boşaltma Adresi" label
text B24 "Toplam Ağırlık (Kg)" label
format E24 weight
text A43 "Gönderen Firma" label
