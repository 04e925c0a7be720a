# SEFER LİSTESİ: minimal until its output is built
sheet "Sayfa1"
orientation landscape
width A:S 12
style title bold size=14 align=center
text A1 "SEFER LİSTESİ" title
merge A1:S1
