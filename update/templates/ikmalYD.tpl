# YAKIT LİSTESİ: minimal until its output is built
sheet "Sayfa1"
orientation landscape
width A:I 12
style title bold size=14 align=center
text A1 "YAKIT LİSTESİ" title
merge A1:I1
