# SEVKİYAT DETAYI: minimal until its output is built
sheet "Sayfa1"
orientation landscape
width A:N 12
style title bold size=14 align=center
text A1 "SEVKİYAT DETAYI" title
merge A1:N1
