# Cash receipt, portrait. The program writes A1 to A5 (the company: name,
# address, telephone and fax, web and e-mail, tax office and number), I2 (the
# date), A6 (the receipt's title), A7 (the amount and its currency) and A10
# (the receipt sentence with the amount in words); everything else is layout.
sheet "Sayfa1"
orientation portrait
width A:I 10
height 10 48
style firm bold size=12
style line size=9
style title bold size=14 align=center
style amount bold size=12 align=right
style sentence wrap
style label bold align=right
style day format="dd.mm.yyyy" align=left
text H2 "Tarih :" label
format I2 day
format A1:G1 firm
format A2:G5 line
merge A1:G1
merge A2:G2
merge A3:G3
merge A4:G4
merge A5:G5
format A6:I6 title
merge A6:I6
format A7:I7 amount
merge A7:I7
format A10:I10 sentence
merge A10:I10
outline A6:I12 thin
text A14 "Teslim Eden" label
text G14 "Teslim Alan" label
