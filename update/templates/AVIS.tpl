# AVIS: minimal until its output is built
sheet "Sayfa1"
orientation portrait
width A:F 12
style title bold size=14 align=center
text A1 "AVIS" title
merge A1:F1
