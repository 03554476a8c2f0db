#!/usr/bin/python3
"""Listens, as a screen reader does, to the events the game sends about its cells, until it is
killed. Prints one line once it listens."""
import pyatspi


def ignore(event):
    pass


for kind in ("object:property-change:accessible-name", "object:state-changed:showing",
             "object:text-changed"):
    pyatspi.Registry.registerEventListener(ignore, kind)
print("listening", flush=True)
pyatspi.Registry.start()
