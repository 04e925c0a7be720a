# The code of a test executable as lld's link map lays it out, for the write
# check (writecheck.h): "I <address> <size> <input>" for each input section of
# .text and "S <address> <name>" for each function in it. The map's columns:
# address, load address, size, alignment, then the output section, an input
# section (8 more blanks) or a symbol (16 more).
{
    if (!match($0, /^ *[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9]+ /)) next
    rest = substr($0, RLENGTH + 1)
    ind = match(rest, /[^ ]/) - 1
    name = substr(rest, ind + 1)
    if (ind == 0) { text = (name == ".text"); insection = 0; next }
    if (!text) next
    if (ind == 8) {
        p = index(name, ":(")
        insection = p > 0
        if (insection) print "I", $1, $3, substr(name, 1, p - 1)
        next
    }
    if (ind >= 16 && insection) print "S", $1, name
}
