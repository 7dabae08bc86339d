# SPDX-License-Identifier: GPL-3.0-or-later
"""Which objects tell a screen reader that their description changed, as a pupil uses the real
program with the keyboard alone: exactly those whose description did change, each once.

Run by accessible_tree_under_xvfb.sh:  description_events.py OPENED_FILE EXPECTED_URL
Each row of the table below is a step of a lesson (keys sent through the X server with xdotool)
and the objects whose descriptions it changes. For each step the script reads every description of
the window before and after, and counts the description-change events heard on the accessibility
bus in between; the step ends when F6, pressed after its keys, is told: the program sends its
events in order, so everything the step sent has come by then. Checks, each failure on a line of
its own: the objects whose descriptions changed are the row's; each of them sent one event; no
other object sent any (Start/Stop does not tell the focused bar it changed, a move tells neither
the bars nor the charts it leaves as they were).
"""

import sys

import pyatspi

from atspi_support import during, fail, failures, find_application, keys, walk

DESCRIPTION = "object:property-change:accessible-description"
SHOWING = "object:state-changed:showing"

AMPLITUDE = (pyatspi.ROLE_SCROLL_BAR, "Amplitude")
WAVELENGTH = (pyatspi.ROLE_SCROLL_BAR, "Longueur d'onde")
SPEED = (pyatspi.ROLE_SCROLL_BAR, "Vitesse")
WAVE = (pyatspi.ROLE_CHART, "Onde progressive")
SOURCE = (pyatspi.ROLE_CHART, "Source de l'onde")
GREEN = (pyatspi.ROLE_SCROLL_BAR, "Longueur d'onde de l'onde verte")
PAIR = (pyatspi.ROLE_CHART, "Deux ondes et leur somme")

# (what the step is, its keys, the objects whose descriptions it changes). The focus starts on the
# tabs; the steps run in this order, each from where the last one left the window.
STEPS = [
    ("Tab to the wavelength bar", ["Tab", "Tab"], set()),
    # Before the first start the charts say that nothing is drawn yet, whatever the bars say.
    ("wavelength +1, never started", ["Right"], {WAVELENGTH, SPEED}),
    ("speed +1, never started", ["Tab", "Right"], {SPEED, WAVELENGTH}),
    ("amplitude -1, never started", ["shift+Tab", "shift+Tab", "Down"], {AMPLITUDE}),
    ("Home, to the top", ["Home"], {AMPLITUDE}),
    ("Home again, at the top already", ["Home"], set()),
    ("F6 tells, changes nothing", ["F6"], set()),
    ("F5 starts, the amplitude bar focused", ["F5"], {WAVE, SOURCE}),
    ("amplitude -1, running", ["Down"], {AMPLITUDE, WAVE, SOURCE}),
    ("wavelength -1, running", ["Tab", "Left"], {WAVELENGTH, SPEED, WAVE}),
    ("speed -1, running", ["Tab", "Left"], {SPEED, WAVELENGTH, WAVE}),
    ("F5 stops, the speed bar focused", ["F5"], {WAVE, SOURCE}),
    # Stopped, the charts name the settings waiting for the next start.
    ("speed +1, stopped", ["Right"], {SPEED, WAVELENGTH, WAVE}),
    ("speed -1, stopped, back to as drawn", ["Left"], {SPEED, WAVELENGTH, WAVE}),
    ("amplitude -1, stopped", ["shift+Tab", "shift+Tab", "Down"], {AMPLITUDE, WAVE, SOURCE}),
    ("Ctrl+Page Down to the second page", ["ctrl+Next"], set()),
    ("green wavelength +1, never started", ["Right"], {GREEN}),
    ("a box, never started", ["Tab", "Tab", "space"], set()),
    ("F5 starts, a box focused", ["F5"], {PAIR}),
    ("the box again, running", ["space"], {PAIR}),
    ("green wavelength -1, running", ["shift+Tab", "shift+Tab", "Left"], {GREEN, PAIR}),
    ("F5 stops, the green bar focused", ["F5"], {PAIR}),
    ("green wavelength +1, stopped", ["Right"], {GREEN, PAIR}),
]


def described(window):
    """Every object's description, by the object."""
    found = {}
    for node in walk(window):
        node.clearCache()
        found[node] = node.description
    return found


def key_of(node):
    return (node.getRole(), node.name)


def charts_told(heard):
    """F6's announcement, which ends a step: a notification that begins with a chart's name."""
    return any(e.type.startswith(SHOWING) and e.detail == 1 and e.role == pyatspi.ROLE_NOTIFICATION
               and (e.name.startswith(WAVE[1] + " : ") or e.name.startswith(PAIR[1] + " : "))
               for e in heard)


application = find_application("Kymalo")
if application is None:
    print("FAIL: the program never appeared on the accessibility bus")
    sys.exit(1)
window = application.getChildAtIndex(0)

for step, pressed, expected in STEPS:
    before = described(window)
    heard = during(keys(*pressed, "F6"), charts_told, [DESCRIPTION, SHOWING])
    if not charts_told(heard):
        fail(f"{step}: F6 after the keys was never told: {heard}")
        continue
    after = described(window)
    changed = {key_of(node) for node, text in after.items() if before.get(node) != text}
    told = {}
    for event in heard:
        if event.type.startswith(DESCRIPTION):
            told[key_of(event.source)] = told.get(key_of(event.source), 0) + 1
    if changed != expected:
        fail(f"{step}: the descriptions of {sorted(n for _, n in changed)} changed, not those of "
             f"{sorted(n for _, n in expected)}")
    if set(told) != changed:
        fail(f"{step}: {sorted(n for _, n in told)} told a change of description, "
             f"but {sorted(n for _, n in changed)} changed")
    if any(count != 1 for count in told.values()):
        fail(f"{step}: a change told more than once: {told}")

if failures:
    sys.exit(1)
print(f"{len(STEPS)} steps: each told a change of description for exactly what changed, once")
