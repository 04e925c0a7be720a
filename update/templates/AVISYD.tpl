# AVIS: the advice of one consignment, portrait. The print writes today's date
# into E11, the sender and receiver (full title, a line feed, the address) into
# D22 and D23, the three multi-line boxes into D24 to D26 and the other fields
# into D27 to D39; the labels stand in column C beside them.
sheet "Sayfa1"
orientation portrait
width A:B 2
width C 24
width D 48
width E 14
style title bold size=16 align=center
style label bold
style day format="dd.mm.yyyy" align=right
style long wrap border=thin
style field border=thin
text C2 "AVIS" title
merge C2:E2
text C4 "Sevkiyat Bildirimi / Versandanzeige" label
merge C4:E4
text D11 "Tarih / Datum :" label
format E11 day
text C22 "GÖNDEREN / ABSENDER" label
text C23 "ALICI / EMPFÄNGER" label
text C24 "BİLGİ / INFORMATION" label
text C25 "BOŞALTMA ADRESİ / ABLADEADRESSE" label
text C26 "GÜMRÜK / ZOLLBÜRO" label
text C27 "ARAÇ / LKW-KENNZEICHEN" label
text C28 "ÇIKIŞ TARİHİ / ABFAHRTDATUM" label
text C29 "ÇIKIŞ ŞEHRİ / ABFAHRTSTADT" label
text C30 "MİKTAR / ANZAHL" label
text C31 "BRÜT KG. / BRUTTO KG" label
text C32 "CBM" label
text C33 "TAŞIMA TÜRÜ / FRANKATUR" label
text C34 "MAL TUTARI / WARENWERT" label
text C35 "TAŞIYICI / TRANSPORTFIRMA" label
text C36 "BELGELER / DOKUMENTE" label
text C37 "ÜRETİCİ / PRODUZENT" label
text C38 "BANKA / BANKVERBINDUNG" label
text C39 "AÇIKLAMA / ERKLÄRUNG" label
format D22:D26 long
format D27:D39 field
height 22:26 45
