# MAKBUZ: minimal until its output is built
sheet "Sayfa1"
orientation portrait
width A:I 12
style title bold size=14 align=center
text A1 "MAKBUZ" title
merge A1:I1
