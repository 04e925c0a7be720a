# FATURA LİSTESİ, landscape: the range in B3 (first day) and B4 (last day),
# the column heads in row 6, one invoice per row from row 7 (columns A to L).
# Nothing is merged from row 3 down.
sheet "Sayfa1"
orientation landscape
width A:B 12
width C 16
width D:E 28
width F 5
width G:J 14
width K 10
width L 12
style title bold size=14 align=center
style label bold
style head bold align=center border=thin fill=D9D9D9 wrap
style day format="dd.mm.yyyy"
style money format="#,##0.00"
style rate format="#,##0.0000"
text A1 "FATURA LİSTESİ" title
merge A1:L1
text A3 "Baş. Tarihi" label
text A4 "Bit. Tarihi" label
format B3:B4 day
text A6 "TARİH" head
text B6 "EVRAK NO." head
text C6 "EVRAK TÜRÜ" head
text D6 "HESAP ADI" head
text E6 "AÇIKLAMA" head
text F6 "BA" head
text G6 "TUTAR YTL" head
text H6 "TUTAR USD" head
text I6 "TUTAR EURO" head
text J6 "DÖVİZ KURU" head
text K6 "PARA BİRİMİ" head
text L6 "VADE TARİHİ" head
format A7:A500 day
format L7:L500 day
format G7:I500 money
format J7:J500 rate
