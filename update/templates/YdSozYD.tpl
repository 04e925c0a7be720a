# ULUSLARARASI TAŞIMA SÖZLEŞMESİ: the letter confirming a transport order,
# portrait. The print writes the header line (A6, C6, E6, F6 with their label
# prefixes), the addressee block B7:B10, the sender block E7:E10, the
# salutation A12, the three letter lines A13:A15, the load's particulars
# D18:D27 (D21 and D22 dates) and the freight B46; the letterhead and the
# labels beside the cells are the template's.
sheet "Sayfa1"
orientation portrait
width A 16
width B 26
width C 18
width D 30
width E 24
width F 20
style title bold size=14 align=center
style head bold size=11 align=center
style label bold
style day format="dd.mm.yyyy" align=left
style line border=thin
text A1 "ULUSLARARASI TAŞIMA SÖZLEŞMESİ" title
merge A1:F1
text A3 "INTERNATIONAL TRANSPORT AGREEMENT" head
merge A3:F3
text A7 "TO :" label
text A8 "ATTN :" label
text A9 "FAKS :" label
text A10 "SUBJ. :" label
text D7 "FROM :" label
text D8 "PAGE :" label
text D9 "REF.NO. :" label
text D10 "C.C. :" label
text A18 "Malzeme Cinsi" label
text A19 "Aracın Plakası" label
text A20 "Yükleme Yeri" label
text A21 "Yükleme Tarihi" label
text A22 "Teslim Tarihi" label
text A23 "Brüt Ağırlık" label
text A24 "Palet Adedi/Ebadı" label
text A25 "Gümrük" label
text A26 "Boşaltma Yeri" label
text A27 "Ödeme" label
format D18:D27 line
format D21:D22 day
text A44 "Taşıma ücreti :" label
text E48 "Saygılarımızla," label
