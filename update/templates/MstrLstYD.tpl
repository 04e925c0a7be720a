# MÜŞTERİ LİSTESİ: minimal until its output is built
sheet "Sayfa1"
orientation landscape
width A:L 12
style title bold size=14 align=center
text A1 "MÜŞTERİ LİSTESİ" title
merge A1:L1
