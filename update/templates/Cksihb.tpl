# ÇIKIŞ İHBARI: minimal until its output is built
sheet "Sayfa1"
orientation portrait
width A:F 12
style title bold size=14 align=center
text A1 "ÇIKIŞ İHBARI" title
merge A1:F1
