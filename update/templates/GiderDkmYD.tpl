# DİĞER MASRAFLAR: minimal until its output is built
sheet "Sayfa1"
orientation portrait
width A:G 12
style title bold size=14 align=center
text A1 "DİĞER MASRAFLAR" title
merge A1:G1
