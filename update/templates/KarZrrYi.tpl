# GELİR-GİDER TABLOSU: minimal until its output is built
sheet "Sayfa1"
orientation portrait
width A:D 12
style title bold size=14 align=center
text A1 "GELİR-GİDER TABLOSU" title
merge A1:D1
