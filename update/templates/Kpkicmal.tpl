# ÖZET İCMAL: minimal until its output is built
sheet "Sayfa1"
orientation portrait
width A:G 12
style title bold size=14 align=center
text A1 "ÖZET İCMAL" title
merge A1:G1
