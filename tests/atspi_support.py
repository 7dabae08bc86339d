# SPDX-License-Identifier: GPL-3.0-or-later
"""What the scripts that read the program through AT-SPI share: the failures they gather, the
program's application found on the accessibility bus, which it joins some time after it starts,
its tree walked, and the events heard while keys go to it."""
import subprocess
import time
from dataclasses import dataclass, field

import pyatspi
from gi.repository import GLib

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def find_application(name, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == name:
                return application
        time.sleep(0.1)
    return None


def walk(node):
    yield node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child)


@dataclass
class Heard:
    type: str
    role: object
    name: str
    detail: int
    source: object = field(repr=False)


def during(action, until, kinds, seconds=8):
    """The events of these kinds heard from `action` on until `until` holds of them, or the time
    is up (a failure, which the caller reports)."""
    heard = []
    # A timer of an earlier wait that fires during this one must not end it.
    over = []

    def hear(event):
        try:
            # Qt's names change without the new text in the event: read them afresh.
            event.source.clearCache()
            heard.append(Heard(event.type, event.source.getRole(), event.source.name, event.detail1,
                               event.source))
        except Exception:  # an object gone by the time it is asked
            return
        if until(heard):
            pyatspi.Registry.stop()

    def act():
        action()
        return False

    def give_up():
        if not over:
            pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(hear, *kinds)
    GLib.timeout_add(200, act)
    GLib.timeout_add(seconds * 1000, give_up)
    pyatspi.Registry.start()
    over.append(True)
    pyatspi.Registry.deregisterEventListener(hear, *kinds)
    return heard


def keys(*names):
    return lambda: subprocess.run(["xdotool", "key", "--delay", "100", *names], check=True)


def told(message):
    """A notification showing with these words."""
    return lambda heard: any(e.type.startswith("object:state-changed:showing") and e.detail == 1
                             and e.role == pyatspi.ROLE_NOTIFICATION and e.name == message
                             for e in heard)
