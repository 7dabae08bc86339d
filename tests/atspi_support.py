# SPDX-License-Identifier: GPL-3.0-or-later
"""What the scripts that read the program through AT-SPI share: the failures they gather, and the
program's application found on the accessibility bus, which it joins some time after it starts."""
import time

import pyatspi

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
