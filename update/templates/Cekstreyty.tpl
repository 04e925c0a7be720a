# Account statement, landscape. The export relies on row 7's headers
# (H7 "TUTAR EURO", K7..M7 the balance columns) and fills from row 8 on.
sheet "Sayfa1"
orientation landscape
width A 11
width B:C 12
width D 30
width E 4
width F:M 13
width N 4
style title bold size=14 align=center
style label bold
style head bold align=center border=thin fill=D9D9D9 wrap
style day format="dd.mm.yyyy"
style money format="#,##0.00"
text A1 "CARİ HESAP EKSTRESİ" title
merge A1:M1
text A2 "Hesap :" label
text A4 "Başlangıç :" label
text A5 "Bitiş :" label
format B4:B5 day
text A7 "TARİH" head
text B7 "EVRAK NO" head
text C7 "EVRAK TÜRÜ" head
text D7 "AÇIKLAMA" head
text E7 "BA" head
text F7 "TUTAR YTL" head
text G7 "TUTAR USD" head
text H7 "TUTAR EURO" head
text I7 "PARA BİRİMİ" head
text J7 "DÖVİZ KURU" head
text K7 "YTL BAKİYE" head
text L7 "USD BAKİYE" head
text M7 "EURO BAKİYE" head
# The carry-over row and the lines below it: dates and amounts in the Turkish
# forms, the running balances as amounts.
format A8:A1000 day
format F8:H1000 money
format K8:M1000 money
