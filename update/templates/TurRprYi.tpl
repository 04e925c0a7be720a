# TUR RAPORU: minimal until its output is built
sheet "Sayfa1"
orientation portrait
width A:H 12
style title bold size=14 align=center
text A1 "TUR RAPORU" title
merge A1:H1
