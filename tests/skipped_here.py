#!/usr/bin/env python3
"""The tests that did not run here, said where the count is read.

CTest counts an executable whose tests GoogleTest skipped (GTEST_SKIP) as
passed: "100% tests passed" says nothing of a test that needs root, a group,
a small file system or a program the machine lacks. ./run test runs this
after CTest on CTest's JUnit file (--output-junit, with the passed tests'
output kept whole) and prints each such test with its reason, and CTest's
own tests that did not run.

Not listed one by one, only counted: the tests skipped by design on every
machine, whose reason says so: those that run only as another test's child
("runs only as ..."), those run on request ("... not set": the screenshots)
and those that take part only in the ordinary run ("the calendar runs ...").

  skipped_here.py JUNIT.xml      prints the list; exits 0 whatever it finds
  skipped_here.py --self-test    its reading of GoogleTest's output, checked
"""
import re
import sys
import xml.etree.ElementTree as ET

BY_DESIGN = [re.compile(p) for p in (r"^runs only ", r"\bnot set$", r"^the calendar runs ")]
RUN = re.compile(r"^\[ RUN      \] (\S+)")
SKIPPED_AT = re.compile(r"^\S.*:\d+: Skipped$")
SKIPPED = re.compile(r"^\[  SKIPPED \] (\S+)")
ENDED = re.compile(r"^\[ +(OK|FAILED) +\] (\S+)")


def skips_in(output):
    """(test, reason) for each test GoogleTest skipped in an executable's output."""
    found = []
    test, reason, in_reason = None, [], False
    for line in output.split("\n"):
        m = RUN.match(line)
        if m:
            test, reason, in_reason = m.group(1), [], False
            continue
        if test is None:
            continue
        if SKIPPED_AT.match(line):
            in_reason = True
            continue
        m = SKIPPED.match(line)
        if m and m.group(1) == test:
            found.append((test, " ".join(r.strip() for r in reason if r.strip()) or "(no reason given)"))
            test = None
            continue
        if ENDED.match(line):
            test = None
            continue
        if in_reason:
            reason.append(line)
    return found


def report(junit):
    try:
        root = ET.parse(junit).getroot()
    except (OSError, ET.ParseError) as e:
        print("The skipped tests cannot be listed: %s" % e)
        return
    here = {}          # (test, reason) -> the CTest tests it was skipped in
    by_design = set()
    not_run = []
    for case in root.iter("testcase"):
        name = case.get("name", "")
        if case.get("status") in ("notrun", "disabled") or case.find("skipped") is not None:
            s = case.find("skipped")
            not_run.append((name, (s.get("message") if s is not None else None) or case.get("status") or "not run"))
            continue
        out = case.find("system-out")
        for test, reason in skips_in((out.text or "") if out is not None else ""):
            if any(p.search(reason) for p in BY_DESIGN):
                by_design.add(test)
            else:
                here.setdefault((test, reason), set()).add(name)
    print()
    if not here and not not_run:
        print("No test was skipped on this machine (%d skipped by design, as on every machine)." % len(by_design))
        return
    print("Skipped on this machine (CTest counts them as passed above):")
    for (test, reason), where in sorted(here.items()):
        print("  %s [%s]: %s" % (test, ", ".join(sorted(where)), reason))
    for name, reason in sorted(not_run):
        print("  %s (CTest): %s" % (name, reason))
    print("(%d more skipped by design, as on every machine: another test's children, the screenshots, "
          "the ordinary run's own)" % len(by_design))


SELF_TEST_OUTPUT = """[==========] Running 4 tests from 2 test suites.
[ RUN      ] Shared.NeedsRoot
/src/tests/a_test.cpp:10: Skipped
needs root to run a workstation
as another user

[  SKIPPED ] Shared.NeedsRoot (0 ms)
[ RUN      ] Shared.Runs
/src/tests/a_test.cpp:20: Failure
Skipped
[       OK ] Shared.Runs (1 ms)
[ RUN      ] Child.OnlyAsChild
/src/tests/a_test.cpp:30: Skipped
runs only as a child of the case below

[  SKIPPED ] Child.OnlyAsChild (0 ms)
[ RUN      ] Shared.Silent
/src/tests/a_test.cpp:40: Skipped


[  SKIPPED ] Shared.Silent (0 ms)
[==========] 4 tests from 2 test suites ran. (1 ms total)
[  SKIPPED ] 3 tests, listed below:
[  SKIPPED ] Shared.NeedsRoot
"""


def self_test():
    found = skips_in(SELF_TEST_OUTPUT)
    expected = [("Shared.NeedsRoot", "needs root to run a workstation as another user"),
                ("Child.OnlyAsChild", "runs only as a child of the case below"),
                ("Shared.Silent", "(no reason given)")]
    if found != expected:
        print("SELF-TEST FAILED:\n  found    %s\n  expected %s" % (found, expected))
        return 1
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    report(sys.argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
