#!/usr/bin/env python3
"""Lists the skipped tests of a ctest run, one line each with its reason, from ctest's JUnit report
(ctest --output-junit FILE). Prints nothing when nothing was skipped.
    list-skips.py REPORT.xml"""
import re
import sys
import xml.etree.ElementTree as ElementTree


def Reasons(Output):
    """The reasons a test's output gives for its skips, in order."""
    Found = []
    Lines = Output.splitlines()
    for Index, Line in enumerate(Lines):
        # QTest: "SKIP   : TestClass::function(row) reason".
        Match = re.match(r"^SKIP\s+: \w+::(\w+\(.*?\)) ?(.*)$", Line)
        if Match:
            Found.append(Match.group(1) + ": " + (Match.group(2) or "no reason given"))
            continue
        # GoogleTest: "file:line: Skipped", the message, then "[  SKIPPED ] Suite.Test (N ms)".
        if re.match(r"^.*:\d+: Skipped$", Line):
            Message = []
            for Next in Lines[Index + 1:]:
                if Next.startswith("[  SKIPPED ]"):
                    break
                Message.append(Next.strip())
            Found.append(" ".join(Message) or "no reason given")
            continue
        # The test scripts: "SKIP: reason", their skip status being 77.
        Match = re.match(r"^SKIP: (.*)$", Line)
        if Match:
            Found.append(Match.group(1))
    return Found


def main():
    Root = ElementTree.parse(sys.argv[1]).getroot()
    for Case in Root.iter("testcase"):
        if Case.find("skipped") is None:
            continue
        Out = Case.find("system-out")
        Found = Reasons(Out.text if Out is not None and Out.text else "")
        Name = Case.get("name")
        if not Found:
            print(f"{Name}: skipped ({Case.find('skipped').get('message')}), no reason given")
        for Reason in Found:
            print(f"{Name}: {Reason}")


if __name__ == "__main__":
    main()
