#!/usr/bin/python3
"""Holds every ctest entry of a build folder to the fixtures and locks it needs, as ctest lists
them (--show-only=json-v1). A folder of the build that an entry which sets up a fixture is given
is that fixture's product, and an entry given that folder, or a file in it, must require the
fixture, or, run alone, it would meet a stale folder or none. An entry given the emulated PC's
folder must hold its lock, as every run writes its shared folder. Then, to show that the check
sees each of them, it is given the same listing without each fixture and each lock that an entry
needs, one at a time, and must say so each time.
Arguments: the build folder."""

import json
import pathlib
import subprocess
import sys

# Written by every run in it, whoever runs it.
SHARED_FOLDERS = {"tests/emulated-pc": "emulated_pc"}
# Entries given a fixture's product that do not need the fixture, and why.
OWN_MAKERS = {
    "windows_emulated_pc_guest": "it boots the emulated PC itself, sharing only its kernel",
}


def listing(build):
    shown = subprocess.run(["ctest", "--test-dir", str(build), "--show-only=json-v1"],
                           check=True, capture_output=True, text=True).stdout
    tests = {}
    for test in json.loads(shown)["tests"]:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        given = list(test.get("command", []))
        # The runtime folder harness/isolated.sh is given is the entry's alone.
        if len(given) > 2 and given[1].endswith("/harness/isolated.sh"):
            del given[2]
        given += [v.split("=", 1)[1] for v in properties.get("ENVIRONMENT", []) if "=" in v]
        tests[test["name"]] = {
            "paths": {pathlib.Path(g) for g in given if g.startswith("/")},
            "setup": set(properties.get("FIXTURES_SETUP", [])),
            "required": set(properties.get("FIXTURES_REQUIRED", [])),
            "locks": set(properties.get("RESOURCE_LOCK", [])),
        }
    return tests


def within(path, folder):
    return path == folder or folder in path.parents


def products(build, tests):
    """Each fixture's folders: those of the build its setup entry is given, but the build
    folder itself and what it takes from fixtures it needs."""
    given = {}
    for test in tests.values():
        for fixture in test["setup"]:
            given.setdefault(fixture, set()).update(p for p in test["paths"] if build in p.parents)
    # Whatever order ctest lists the entries in, a setup entry's product leaves out what it takes.
    made = {}
    for test in tests.values():
        taken = set().union(*(given.get(f, set()) for f in test["required"]))
        for fixture in test["setup"]:
            made.setdefault(fixture, set()).update(
                p for p in given[fixture] if not any(within(p, t) for t in taken))
    return made


def faults(build, tests):
    found = []
    made = products(build, tests)
    for name, test in sorted(tests.items()):
        for fixture in sorted(test["required"] - made.keys()):
            found.append(f"{name} requires the fixture {fixture}, which no entry sets up")
        for fixture, folders in sorted(made.items()):
            if fixture in test["setup"] or fixture in test["required"] or name in OWN_MAKERS:
                continue
            used = sorted(str(p) for p in test["paths"] if any(within(p, f) for f in folders))
            if used:
                found.append(f"{name} is given {used[0]}, which {fixture} makes, without "
                             f"requiring that fixture")
        for folder, lock in sorted(SHARED_FOLDERS.items()):
            if lock not in test["locks"] and any(within(p, build / folder) for p in test["paths"]):
                found.append(f"{name} is given {build / folder} without holding the lock {lock}")
    return found


def main():
    build = pathlib.Path(sys.argv[1]).resolve()
    tests = listing(build)
    found = faults(build, tests)
    for fault in found:
        print("FAIL: " + fault)
    if found:
        return 1
    made = products(build, tests)
    needs = [(n, "required", f) for n, t in tests.items() for f in sorted(t["required"])]
    needs += [(n, "locks", k) for n, t in tests.items() for k in sorted(t["locks"])
              if k in SHARED_FOLDERS.values()]
    unseen = []
    for name, kind, what in needs:
        tests[name][kind].discard(what)
        if not faults(build, tests):
            unseen.append(f"{name} without {what}")
        tests[name][kind].add(what)
    for name in unseen:
        print("FAIL: the check did not see %s" % name)
    if unseen:
        return 1
    print("%d entries, %d fixtures with their folders: every entry requires the fixtures whose "
          "folders it is given and holds the locks of the folders it shares; each of the %d "
          "left out in turn was seen" % (len(tests), len(made), len(needs)))
    for name, why in sorted(OWN_MAKERS.items()):
        if name in tests:
            print(f"{name} needs no fixture for its folder: {why}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
