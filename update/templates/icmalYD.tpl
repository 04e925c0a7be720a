# Monthly summary table. A page is rows 1 to 50: heading texts in H3, H4, V3,
# V4, summary rows 8 to 34, the page subtotal row marked "T" in A35 and the
# grand-total row marked "TT" in A37.
sheet "Sayfa1"
orientation landscape
width A:W 6
style title bold size=12 align=center
style mark bold
text A1 "AYLIK İCMAL TABLOSU" title
merge A1:W1
text A35 "T" mark
text A37 "TT" mark
