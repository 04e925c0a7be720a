# AVIS: the notice of every load of a shipment, landscape. The output writes the
# plate, carnet and shipment number into B3 to B5, the dispatch date into D4 and
# the driver into D5; then one row per load line from row 9: its number in A,
# sender, weight, receiver, exit and arrival customs and the unloading address
# in B to G.
sheet "Sayfa1"
orientation landscape
width A 6
width B 40
width C 12
width D 40
width E:F 28
width G 44
style title bold size=14 align=center
style label bold
style head bold border=thin align=center
style day format="dd.mm.yyyy" align=left
style line wrap border=thin
text A1 "AVIS" title
merge A1:G1
text A3 "Plaka" label
text A4 "Karne No" label
text A5 "Sevk No" label
text C4 "Sevk Tarihi" label
text C5 "Şoför" label
format D4 day
text A8 "No" head
text B8 "Gönderen / Adres" head
text C8 "Ağırlık" head
text D8 "Alıcı / Adres" head
text E8 "Çıkış Gümrüğü" head
text F8 "Varış Gümrüğü" head
text G8 "Boşaltma Adresi" head
format A9:G48 line
