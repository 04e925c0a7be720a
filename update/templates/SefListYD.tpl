# SEFER LİSTESİ: the title in rows 1 and 2, the 19 column headings in row 3;
# row 4 is the prototype line the shipment list copies down before it fills
# each row (a date in A, numbers in I, J and L to N), one load line a row
# from row 4 on, columns A to S.
sheet "Sayfa1"
orientation landscape
width A:S 12
width D:E 22
width F:H 20
height 3 30
style title bold size=14 align=center
style sub italic align=center
style head bold align=center border=thin fill=D9D9D9 wrap
style cell border=thin
style day border=thin format="dd.mm.yyyy" align=center
style price border=thin format="#,##0.00"
style qty border=thin format="#,##0.##"
style money border=thin format="#,##0.00"
text A1 "SEFER LİSTESİ" title
merge A1:S1
text A2 "Sevkiyat Listesi" sub
merge A2:S2
text A3 "Tarih" head
text B3 "Sefer No." head
text C3 "Poz.No." head
text D3 "Gönderen" head
text E3 "Alıcı" head
text F3 "Yükleme Yeri" head
text G3 "Boşaltma Yeri" head
text H3 "Yükün Cinsi" head
text I3 "Birim Fiyat" head
text J3 "Miktar" head
text K3 "Birim" head
text L3 "Tutar YTL" head
text M3 "Tutar USD" head
text N3 "Tutar EURO" head
text O3 "Pr.Brm." head
text P3 "Mesafe" head
text Q3 "Plaka" head
text R3 "Şoför" head
text S3 "Konteyner No." head
format A4 day
format B4:H4 cell
format I4 price
format J4 qty
format K4 cell
format L4:N4 money
format O4:S4 cell
