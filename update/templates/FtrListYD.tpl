# FATURA LİSTESİ: minimal until its output is built
sheet "Sayfa1"
orientation landscape
width A:L 12
style title bold size=14 align=center
text A1 "FATURA LİSTESİ" title
merge A1:L1
