#!/usr/bin/env python3
"""The pages name what is there.

Reads README.md and docs/*.md and checks that every file, folder, class and
function they name in code spans (`...`), in relative links ([..](path)) and
as the first word of a line of a fenced block exists in the tree. A failure
is printed as "page:line: name: what is missing", one a line.

What is checked, and how:
- A path (a span of path characters with a "/" or a file extension, a link's
  target, a file named in plain words such as "build.md"): a file or folder
  of the tree, taken from the repository's top, from src/, tests/,
  tests/support/ or bench/, or from the page's own folder. `{a,b}` is
  expanded, `x.h/.cpp` is both files, `*` and `?` must match at least one
  file (`NAME_*.cpp` taken as `*_*.cpp`). Only what the tree holds is
  checked: a path whose first folder is none of the tree's (the program
  folder's `MUHASEBE/`, `images/`) and a bare name that is no source, page or
  script (`config.mdb`, `CMRYD.xls`) are the running program's. A page or
  source named outside the repository (`../x/DESIGN.md`) is a fault; other
  `../` paths are the installed program's. Not checked: build/, absolute
  paths, `~`, and names with a placeholder (`<folder>`, `NNNN`, `X`, `NAME`).
- A qualified name (`core::changedElsewhere`, `LoadLines::selectCurrencyFormat`,
  `Form::newRecordButton()`), also the name before "(" of a call
  (`entryStamp(c, entry)`): each part an identifier of the sources, and the
  last part the owner's: "owner::name" written in a source, or declared at
  the top level of the body of the owner's class, struct, enum or namespace
  (an unscoped enum's values and an unnamed namespace's names included; a
  word elsewhere in the same file claims nothing, nor does a forward
  declaration, a function's local variable or parameter, or a word of a
  comment or a string), or one of its bases' members. Qt's, std's, GoogleTest's and Google Benchmark's
  names are not checked.
- A test's name (`RepairTest.RefusesX`, `KillChild.*`, `*Kill*.*`, also
  the patterns of a `--gtest_filter=`): when its suite is one the tests
  define (TEST, TEST_F, TEST_P), a CTest name's first word
  (`HumanTyping.RealProgramCmrVolume`, `Ordinary.core.0`), ends in "Test"
  or has a wildcard, a test or CTest test of that name must exist, a
  pattern must match at least one. A suite the tests do not define written
  as one (`StillSave.Writes`) is a fault unless each part is a name of the
  tree (`Sefer_H_Yd.tarih`); one in capitals alone is a window's or a
  file's (`SEFERTANIM.CmbSfr`, `CODE.SIL`).
- A link to a section (`basis.md#steps`, `#steps`): the page has a heading
  whose anchor it is (lower case, punctuation left out, blanks as "-", a
  repeated heading's "-1", "-2") or an explicit anchor.
- A single identifier that reads as code: with a capital inside
  (`DeskBProcess`, `notedRows`), "_" and a lowercase letter (`basis_`,
  `Masraf_H_Yd`), or in capitals with "_" or a window's code name (a .h of
  that name): an identifier of the sources; also a benchmark without its
  BM_ prefix, a file's stem (`kept_sums_test`), an executable
  (`test_platform_db`, `bench_db_bench`), a prefix the code uses (`B_`) or a
  name it puts together from one (`Shown_` + `CMR`). Qt's and the tools in
  EXTERNAL are not ours to check.
The sources are every text file of src/, tests/, bench/, tools/, schema/,
update/, cmake/, the top CMakeLists.txt, run and .ci/, this checker's own
file excepted (its examples name nothing of the tree).

  names_check.py REPOSITORY      the pages of the repository
  names_check.py --self-test     these rules on a small tree of their own
"""
import fnmatch
import os
import re
import sys
import unicodedata
import urllib.parse

# Names in code spans that belong to other people's libraries and tools.
EXTERNAL = {
    "GoogleTest", "LibreOffice", "OpenOffice", "SQLite", "CMake", "GitHub", "JavaScript", "PostScript",
    "TrueType", "OpenType", "FreeType", "WebKit", "PowerShell", "LineEdit", "ReadOnly", "MinGW",
    "libreoffice_calc", "showMessage", "eatmydata", "faketime", "localedef", "setxkbmap", "xdotool", "openbox",
}
# Folders a path may be given from, besides the repository's top and the page's own.
PATH_BASES = ["src", "tests", "tests/support", "bench"]
SOURCE_TOPS = ["src", "tests", "bench", "tools", "schema", "update", "cmake", "CMakeLists.txt", "run", ".ci"]
CPP_EXTENSIONS = {".h", ".cpp", ".c", ".hpp"}
TEXT_EXTENSIONS = {".h", ".cpp", ".c", ".hpp", ".sql", ".sh", ".py", ".cmake", ".txt", ".tpl", ".json", ".xml",
                   ".ini", ".csv", ""}
PATH_CHARS = re.compile(r"^[A-Za-z0-9_.\-/{},*?]+$")
EXTENSION = re.compile(r"\.(h|cpp|c|hpp|md|sql|sh|py|cmake|txt|tpl|png|xlsx|xls|mdb|json|ini|yml|yaml)$")
SOURCE_FILE = re.compile(r"\.(h|cpp|md|sql|sh|py|cmake|tpl)\*?$|\.h/\.cpp$|\.\*$")
PLACEHOLDER = re.compile(r"<[^>]*>|NNNN|\bX\b|\bNAME\b|\.\.\.")
IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
QUALIFIED = re.compile(r"^~?[A-Za-z_][A-Za-z0-9_]*(::~?[A-Za-z_][A-Za-z0-9_]*)+")
CALL = re.compile(r"^(~?[A-Za-z_][A-Za-z0-9_:]*)\(")
TEST_DEFINITION = re.compile(r"\b(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)")
CTEST_NAME = re.compile(r"\badd_test\s*\(\s*NAME\s+([^\s)]+)")
TEST_NAME = re.compile(r"^[A-Za-z0-9_*]*[A-Z*][A-Za-z0-9_*]*\.[A-Za-z0-9_*][A-Za-z0-9_*.\-]*$")
GTEST_FILTER = re.compile(r"--gtest_filter=['\"]?([^'\"\s]+)")


# This checker's own file: its words (the rules' examples, the self-test's
# names) are no source's and never make a page's name one of the tree.
CHECKER = "tests/pages/names_check.py"


def walk(root):
    for top in SOURCE_TOPS:
        start = os.path.join(root, top)
        if os.path.isfile(start):
            yield start
            continue
        for folder, dirs, files in os.walk(start):
            dirs[:] = [d for d in dirs if not d.startswith("build") and d != ".git"]
            for f in files:
                path = os.path.join(folder, f)
                if os.path.relpath(path, root) != CHECKER:
                    yield path


class Tree:
    def __init__(self, root):
        self.root = root
        self.paths = set()      # every file and folder, relative to root
        self.basenames = set()
        for folder, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if d != ".git" and not (folder == root and d.startswith("build"))]
            rel = os.path.relpath(folder, root)
            if rel != ".":
                self.paths.add(rel)
            for f in files:
                p = os.path.normpath(os.path.join(rel, f))
                self.paths.add(p)
                self.basenames.add(f)
        self.stems = {os.path.splitext(b)[0] for b in self.basenames}
        # The first folders a path of the tree may start with.
        self.firsts = {p.split("/")[0] for p in self.paths} | {
            p[len(base) + 1:].split("/")[0] for base in PATH_BASES for p in self.paths if p.startswith(base + "/")}
        self.where = {}         # identifier -> set of source files
        self.texts = {}         # source file -> its text
        self.code = {}          # C++ source file -> its text without comments and string literals
        for path in walk(root):
            if os.path.splitext(path)[1] not in TEXT_EXTENSIONS:
                continue
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
            except OSError:
                continue
            self.texts[path] = text
            if os.path.splitext(path)[1] in CPP_EXTENSIONS:
                self.code[path] = without_comments(text)
            for word in set(IDENT.findall(text)):
                self.where.setdefault(word, set()).add(path)
        self.prefixes = {w[:i + 1] for w in self.where for i, ch in enumerate(w) if ch == "_" and 0 < i}
        # The tests' names: GoogleTest's Suite.Name, and CTest's, whose
        # ${...} parts (a day, a folder, a shard) stand for any word.
        self.tests = set()
        self.ctests = set()
        for path, text in self.texts.items():
            rel = os.path.relpath(path, root)
            if rel.startswith("tests/"):
                self.tests |= {a + "." + b for a, b in TEST_DEFINITION.findall(text)}
            if rel.endswith(("CMakeLists.txt", ".cmake")):
                self.ctests |= {re.sub(r"\$\{[^}]*\}", "*", n).strip("\"") for n in CTEST_NAME.findall(text)}
        self.suites = {t.split(".")[0] for t in self.tests | self.ctests}

    def test_exists(self, name):
        """Whether a test, or CTest test, has this name; a pattern must match one."""
        if name in self.tests:
            return True
        return (any(fnmatch.fnmatchcase(t, name) for t in self.tests) or
                any(fnmatch.fnmatchcase(t, name) or fnmatch.fnmatchcase(name, t) for t in self.ctests))

    def path_exists(self, name, page_dir, linked=False):
        name = name.rstrip("/")
        # A link is followed from its page's folder, and from there only.
        candidates = [os.path.normpath(os.path.join(page_dir, name))]
        if not linked:
            candidates += [name] + [os.path.join(base, name) for base in PATH_BASES]
        if any(ch in name for ch in "*?"):
            return any(fnmatch.fnmatch(p, c) for c in candidates for p in self.paths) or (
                not linked and "/" not in name and any(fnmatch.fnmatch(b, name) for b in self.basenames))
        if any(c in self.paths for c in candidates):
            return True
        return not linked and "/" not in name and name in self.basenames


    def names(self, word):
        """Whether a single word names something of the tree."""
        if word in self.where or "BM_" + word in self.where:
            return True
        if word.endswith("_") and word in self.prefixes:
            return True
        # A name the code puts together: a prefix of its own and a word ("Shown_" + "CMR").
        if any(word[:i + 1] in self.prefixes and word[i + 1:] in self.where
               for i, ch in enumerate(word) if ch == "_" and i + 1 < len(word)):
            return True
        if word in self.stems or word + "_bench" in self.stems or word + "_test" in self.stems:
            return True
        for prefix, folder in (("bench_", "bench/"), ("test_", "tests/")):
            if word.startswith(prefix):
                rest = word[len(prefix):]
                if any(p.startswith(folder) and p[len(folder):].replace("/", "_") in (rest, rest + ".cpp")
                       for p in self.paths):
                    return True
        return False

    def member(self, owner, name, depth=0):
        """Whether name is owner's: "owner::name" is written in a source, or
        name is declared at the top level of the body of a class, struct, enum
        or namespace owner declares (not within a function's body or a
        parameter list there), or it is one of the class's bases' (three
        generations)."""
        if depth > 3:
            return False
        literal = re.compile(r"\b%s::~?%s\b" % (re.escape(owner), re.escape(name)))
        declared = re.compile(r"\b(?:(?:class|struct|enum class|enum)\s+%s\b[^;{}()]*|namespace\s+(?:\w+::)*%s\s*)\{" % (
            re.escape(owner), re.escape(owner)))
        word = re.compile(r"\b%s\b" % re.escape(name))
        for path in self.where.get(owner, set()) & self.where.get(name, set()):
            text = self.code.get(path, self.texts[path])
            if literal.search(text) or any(word.search(top_level(body)) for body in bodies(text, declared)):
                return True
        heads = re.compile(r"\b(?:class|struct)\s+%s\s*(?:final\s*)?:([^{;]*)\{" % re.escape(owner))
        for path in self.where.get(owner, set()):
            for bases in heads.findall(self.code.get(path, self.texts[path])):
                for base in re.findall(r"(?:public|protected|private)?\s*(?:\w+::)*(\w+)\s*(?:<[^>]*>)?\s*(?:,|$)",
                                       bases):
                    if base and self.member(base, name, depth + 1):
                        return True
        return False


def without_comments(text):
    """A C++ text with its comments and the insides of its string and
    character literals blanked: a word there declares nothing."""
    out = []
    i, n = 0, len(text)
    while i < n:
        ch, nxt = text[i], text[i + 1:i + 2]
        if ch == "/" and nxt == "/":
            end = text.find("\n", i)
            end = n if end < 0 else end
        elif ch == "/" and nxt == "*":
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
        elif ch in "\"'" and not (ch == "'" and i and text[i - 1].isalnum() and nxt.isalnum()):
            end = i + 1
            while end < n and text[end] != ch and text[end] != "\n":
                end += 2 if text[end] == "\\" else 1
            out.append(ch + " " * (min(end, n) - i - 1) + (ch if end < n else ""))
            i = end + 1
            continue
        else:
            out.append(ch)
            i += 1
            continue
        out.append(re.sub(r"[^\n]", " ", text[i:end]))
        i = end
    return "".join(out)


def bodies(text, declared):
    """The text between the braces of each declaration the pattern finds (it
    ends at the opening brace)."""
    for m in declared.finditer(text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"{": 1, "}": -1}.get(text[i], 0)
            i += 1
        yield text[m.end():i - 1]


def top_level(body):
    """The text a scope declares at its own level: what stands within nested
    braces (a function's body, a nested class's) and parentheses (parameters,
    calls) blanked. An unscoped enum's braces and an unnamed namespace's stay
    open: their names are the scope's."""
    out = []
    braces = parens = 0
    open_enums = []     # the brace depths at which an unscoped enum's body began
    start = 0           # where the current declaration began (after ; { or })
    for i, ch in enumerate(body):
        top = braces == len(open_enums) and parens == 0
        if ch == "{":
            if top and re.search(r"\benum\b(?!\s+(?:class|struct)\b)[^;{}()]*$|\bnamespace\s*$", body[start:i]):
                open_enums.append(braces)
            braces += 1
        elif ch == "}" and braces:
            braces -= 1
            if open_enums and open_enums[-1] == braces:
                open_enums.pop()
        elif ch == "(":
            parens += 1
        elif ch == ")" and parens:
            parens -= 1
        if ch in ";{}" and braces == len(open_enums) and parens == 0:
            start = i + 1
        out.append(ch if (top and braces == len(open_enums) and parens == 0) or ch == "\n" else " ")
    return "".join(out)


def expand(name):
    m = re.search(r"\{([^{}]*)\}", name)
    if not m:
        return [name]
    out = []
    for part in m.group(1).split(","):
        out += expand(name[:m.start()] + part + name[m.end():])
    return out


def looks_like_code(word, tree):
    if word in EXTERNAL or re.match(r"^Q[A-Z]", word):
        return False
    if re.search(r"[a-z][A-Z]", word) or re.search(r"^[A-Z][A-Z]+[a-z]", word):
        return True
    if "_" in word.strip("_") and re.search(r"[a-z]", word):
        return True
    if word.endswith("_") and re.search(r"[a-z]", word):
        return True
    if word.isupper() and ("_" in word or word + ".h" in tree.basenames):
        return "_" in word or word + ".h" in tree.basenames
    return False


def check_path(name, page_dir, tree, linked=False):
    if name.startswith("./"):
        name = name[2:]
    if name.startswith("../") or "/../" in name:
        inside = os.path.normpath(os.path.join(tree.root, page_dir if linked else "", name))
        if not (inside + "/").startswith(tree.root + "/"):
            # A page or source outside; other paths with "../" are the installed program's.
            return "outside the repository" if linked or SOURCE_FILE.search(name) else None
        name = os.path.relpath(inside, tree.root)
        page_dir = "."
        linked = True
    if name.startswith(("/", "~", "$", "http")) or "://" in name:
        return None
    if name.startswith("build/") or name == "build" or PLACEHOLDER.search(name):
        return None
    # Only what the tree holds is checked: a path that starts in none of its
    # folders, or a bare name that is no source, page or script, is one of the
    # program folder's (config.mdb, MUHASEBE/, images/) or a benchmark's.
    first = name.split("/")[0]
    if not linked and ("/" in name.rstrip("/") or name.endswith("/")) and first not in tree.firsts:
        return None
    if not linked and "/" not in name.rstrip("/") and not name.endswith("/") and not SOURCE_FILE.search(name):
        return None
    name = re.sub(r"\.h/\.cpp$", ".{h,cpp}", name)
    for one in expand(name.replace("NAME_", "*_")):
        if not tree.path_exists(one, page_dir, linked):
            return "no such file or folder" if "*" not in one else "no file matches"
    return None


def check_identifier(name, tree):
    parts = [p.lstrip("~") for p in name.split("::") if p]
    if re.match(r"^(Q[A-Z]|std$|testing$|benchmark$)", parts[0]):   # Qt's, the standard library's, the test tools'
        return None
    missing = [p for p in parts if not (tree.names(p) if len(parts) == 1 else p in tree.where)]
    if missing:
        return "no source names " + ", ".join(missing)
    if len(parts) >= 2 and not tree.member(parts[-2], parts[-1]):
        return "%s is not %s's: no source writes %s::%s nor names it in the body of %s" % (
            parts[-1], parts[-2], parts[-2], parts[-1], parts[-2])
    return None


def check_test_name(name, tree):
    """A fault when name reads as a test's and no test has it; None otherwise.
    A suite the tests do not define, written as a suite is (a capital and
    lower case letters), is a test's unless each part is a name of the tree:
    "Sefer_H_Yd.tarih" is a table's column. One in capitals alone is a
    window's code name or a file's ("SEFERTANIM.CmbSfr", "CODE.SIL")."""
    suite = name.split(".")[0]
    if not (suite in tree.suites or suite.endswith(("Test", "Tests")) or "*" in suite):
        if not re.search(r"[a-z]", suite):
            return None
        if all(tree.names(p) for p in name.split(".") if not re.fullmatch(r"[0-9\-*]+", p)):
            return None
        return "no such test, nor a name of the tree"
    if tree.test_exists(name):
        return None
    return "no test matches" if "*" in name else "no such test"


def check_span(span, page_dir, tree):
    """(name, fault) for each name of a code span that is not there."""
    span = span.strip()
    filters = GTEST_FILTER.findall(span)
    if filters:
        names = [n for f in filters for n in f.split("-")[0].split(":") if n and n != "*" and not PLACEHOLDER.search(n)]
        return [(n, fault) for n in names for fault in [check_test_name(n, tree)] if fault]
    if TEST_NAME.match(span) and not EXTENSION.search(span):
        fault = check_test_name(span, tree)
        if fault or any(ch in span for ch in "*") or span.split(".")[0] in tree.suites:
            return [(span, fault)] if fault else []
    if re.fullmatch(r"\.[a-z]+", span):   # "`x.h`/`.cpp`": the other file of the pair
        span = ""
    if not span or " " in span and not CALL.match(span) and not QUALIFIED.match(span):
        return []
    if QUALIFIED.match(span) or CALL.match(span):
        m = QUALIFIED.match(span) or CALL.match(span)
        name = m.group(0).rstrip("(")
        if "::" not in name and not looks_like_code(name, tree) and not CALL.match(span):
            return []
        fault = check_identifier(name, tree)
        return [(name, fault)] if fault else []
    if PATH_CHARS.match(span) and ("/" in span or EXTENSION.search(span)):
        fault = check_path(span, page_dir, tree)
        return [(span, fault)] if fault else []
    if IDENT.fullmatch(span) and looks_like_code(span, tree):
        fault = check_identifier(span, tree)
        return [(span, fault)] if fault else []
    return []


def check_prose(text, page_dir, tree):
    """The names of a piece of text outside code spans: links and file names."""
    names = []
    for target in re.findall(r"\]\(([^)\s]+)\)", text):
        path, _, section = target.partition("#")
        fault = check_path(path, page_dir, tree, linked=True) if path else None
        if not fault and section:
            fault = check_section(path, section, page_dir, tree)
        names += [(target, fault)]
    # A file named in plain words ("DESIGN.md says"), outside code and links.
    for word in re.findall(r"(?<![\w/.(\[-])([\w./-]+\.(?:md|h|cpp|sql|sh|py))\b(?![\w(/-])",
                           re.sub(r"\]\([^)]*\)", "]", text)):
        names += [(word, check_path(word, page_dir, tree))]
    return names


def slug(text):
    """A heading's anchor as the pages' host makes it: lower case, the
    punctuation left out, blanks as "-"; marks and case folding aside."""
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)
    text = unicodedata.normalize("NFKD", text.lower())
    text = "".join(ch for ch in text if not unicodedata.combining(ch))
    return re.sub(r"[^\w\- ]", "", text).replace(" ", "-")


def sections(path):
    """The anchors of a page's headings (a repeated heading "-1", "-2", ...)
    and of its explicit anchors."""
    found, seen, fenced = set(), {}, False
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for line in text.split("\n"):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        m = None if fenced else re.match(r"^#{1,6}\s+(.*?)\s*#*\s*$", line)
        if m:
            s = slug(m.group(1))
            found.add(s if s not in seen else "%s-%d" % (s, seen[s]))
            seen[s] = seen.get(s, 0) + 1
    found |= {slug(a) for a in re.findall(r"<a\s+(?:name|id)=\"([^\"]+)\"", text)}
    return found


def check_section(path, section, page_dir, tree):
    """A fault when the page a link goes to (its own page when none) has no
    such section; only pages of the tree are read."""
    page = os.path.normpath(os.path.join(tree.root, page_dir, path)) if path else tree.page
    if not page.endswith(".md") or not os.path.isfile(page):
        return None
    if slug(urllib.parse.unquote(section)) not in sections(page):
        return "no such section"
    return None


def check_page(path, tree):
    page_dir = os.path.relpath(os.path.dirname(path), tree.root)
    tree.page = path
    faults = []
    fenced = False
    open_span = None   # (line, text) of a code span that goes on to the next line
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, line in enumerate(lines, 1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        found = []     # (line, name, fault)
        if fenced:
            first = line.split()[0] if line.split() else ""
            if "/" in first and PATH_CHARS.match(first):
                found.append((number, first, check_path(first, page_dir, tree)))
        else:
            pieces = line.split("`")
            if open_span:
                if len(pieces) == 1:
                    open_span = (open_span[0], open_span[1] + " " + line)
                    continue
                found += [(open_span[0], n, f) for n, f in
                          check_span(open_span[1] + " " + pieces[0], page_dir, tree)]
                pieces = pieces[1:]
                open_span = None
            # pieces alternate: prose, span, prose, ...; an even count leaves the last span open
            if len(pieces) % 2 == 0:
                open_span = (number, pieces[-1])
                pieces = pieces[:-1]
            for k, piece in enumerate(pieces):
                names = check_span(piece, page_dir, tree) if k % 2 else check_prose(piece, page_dir, tree)
                found += [(number, n, f) for n, f in names]
        faults += ["%s:%d: %s: %s" % (os.path.relpath(path, tree.root), at, n, fault) for at, n, fault in found if fault]
    return faults


# The rules above on a small tree of their own: each good name passes, each
# bad one is named with its line.
SELF_TEST_SOURCE = """namespace core {
class Thing : public Base {
public:
    void shown(int width);
    void drawn() { int pen = 0; }
};
// Read inside the load's snapshot.
QString changedElsewhere();
const char* const Said = "quoted";
enum Kind { Plain };
namespace {
int counted() {
    int tally = 0;
    return tally;
}
}
}
class Base { public: int onChange; };
class Other;
int elsewhere = 0;
"""
SELF_TEST_TESTS = """TEST_F(ThingTest, ShowsIt) {}
TEST(Other, Runs) {}
"""
SELF_TEST_SCHEMA = """CREATE TABLE Sefer_H_Yd (tarih DATE);
"""
SELF_TEST_CMAKE = """add_test(NAME Pages.Named COMMAND x)
add_test(NAME Calendar.${day}.${n} COMMAND y)
"""
SELF_TEST_GOOD = [
    "`src/core/thing.h`", "`core/thing.h`", "`thing.h`", "`core::Thing::shown()`", "`core::changedElsewhere(a, b)`",
    "`Thing::onChange` (a base's)", "[the top](../README.md)", "`config.mdb`", "`MUHASEBE/`",
    "`../share/x/schema`", "`QDir::path`", "`src/core/{thing,other}.h`".replace(",other", ""), "`src/*/thing.h`",
    "`src/<folder>/`", "`build/tests/x`", "`changedElsewhere`", "`Thing`", "`a\ncore::Thing` across lines",
    "[a page](a.md)", "`ThingTest.ShowsIt`", "`ThingTest.*`", "`*Thing*.*`", "`Pages.Named`", "`Calendar.2027-01-01.core`",
    "`Calendar.*`", "`test_x --gtest_filter='ThingTest.*:Other.Runs'`", "`SEFERTANIM.CmbSfr`", "`Sefer_H_Yd.tarih`",
    "[a section](a.md#good)", "[a section here](#bad)", "[a section, its words](a.md#good-and-well)",
    "## Good and well", "`core::counted()` (in the namespace's unnamed one)", "`core::Plain` (an unscoped enum's)",
    "`core::Kind::Plain`", "`test_x --gtest_filter=<Suite>.<Name>`",
]
SELF_TEST_BAD = [
    "`src/core/gone.h`", "`core::Thing::gone()`", "`Other::shown` (declared, not defined)", "`gone.cpp`",
    "[a page](docs/b.md)", "[a page, from the top](docs/a.md)", "`core::Thing::elsewhere` (a word of the file only)",
    "`ThingTest.NoSuchTest`", "`ThingTest.Gone*`", "`*Vanished*.*`", "`test_x --gtest_filter=Other.Runs:ThingTest.Gone`",
    "`Pages.Unnamed`", "`missingFunction(a)`", "`core::vanished`", "`../shared/DESIGN.md`", "DESIGN.md says",
    "`src/*/gone.h`", "`src/core/{thing,gone}.h`", "`vanishedName`", "`Thing::gone`",
    "`core::snapshot` (a word of a comment only)", "`core::quoted` (a word of a string only)",
    "`StillSave.Something` (no suite of the tests, no name of the tree)", "`Sefer_H_Yd.gone`",
    "[a section](a.md#no-such-section)", "[a section here](#nowhere)", "[a section of the top](../README.md#gone)",
    "`core::tally` (a function's local variable)", "`core::Thing::width` (a parameter)",
    "`core::Thing::pen` (a member function's local variable)", "`selfTestOnlyName` (named by the checker alone)",
    "`core::selfTestOnlyName` (the same, qualified)",
]


def self_test():
    import tempfile
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "src", "core"))
        os.makedirs(os.path.join(root, "docs"))
        with open(os.path.join(root, "src", "core", "thing.h"), "w") as f:
            f.write(SELF_TEST_SOURCE)
        os.makedirs(os.path.join(root, "tests", "core"))
        with open(os.path.join(root, "tests", "core", "thing_test.cpp"), "w") as f:
            f.write(SELF_TEST_TESTS)
        with open(os.path.join(root, "tests", "CMakeLists.txt"), "w") as f:
            f.write(SELF_TEST_CMAKE)
        os.makedirs(os.path.join(root, "schema"))
        with open(os.path.join(root, "schema", "0001-trips.sql"), "w") as f:
            f.write(SELF_TEST_SCHEMA)
        # This checker in its place: a name only it writes is none of the tree's.
        os.makedirs(os.path.join(root, os.path.dirname(CHECKER)))
        with open(os.path.join(root, CHECKER), "w") as f:
            f.write(open(os.path.abspath(__file__), encoding="utf-8").read() + "\nnamespace core { int selfTestOnlyName; }\n")
        lines = ["# good"] + SELF_TEST_GOOD + ["# bad"] + SELF_TEST_BAD
        with open(os.path.join(root, "docs", "a.md"), "w") as f:
            f.write("\n".join(lines) + "\n")
        with open(os.path.join(root, "README.md"), "w") as f:
            f.write("# top\n")
        faults = check_page(os.path.join(root, "docs", "a.md"), Tree(root))
        written = "\n".join(lines).split("\n")
        reported = {int(fault.split(":")[1]) for fault in faults}
        first_bad = written.index("# bad") + 1
        wrong = []
        for number, line in enumerate(written, 1):
            bad = number > first_bad
            if line.startswith("#") or bad == (number in reported):
                continue
            wrong.append("%s: %s" % ("not reported" if bad else "reported", line))
        for fault in faults:
            print(fault)
        for w in wrong:
            print("SELF-TEST FAILED:", w)
        return 1 if wrong else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    tree = Tree(root)
    pages = [os.path.join(root, "README.md")] + sorted(
        os.path.join(root, "docs", p) for p in os.listdir(os.path.join(root, "docs")) if p.endswith(".md"))
    faults = []
    for page in pages:
        faults += check_page(page, tree)
    for fault in faults:
        print(fault)
    print("%d name(s) the pages give are not in the tree" % len(faults) if faults else "every name is there")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
