# SPDX-License-Identifier: GPL-3.0-or-later
"""What Orca says while a pupil goes through a lesson with the keyboard alone.

Run by orca_speech_under_xvfb.sh, which starts Orca and the program and names Orca's speech log in
KYMALO_SPEECH_LOG:
  orca_speech.py wait-for TEXT   waits until Orca has said TEXT (Orca is ready, say)
  orca_speech.py lesson          presses the keys of each step below and checks what Orca says
Each step ends when Orca has said what F6, pressed after the step's keys, has the program tell
(what the charts show): Orca speaks in the order the program tells, so whatever the step made it
say has been said by then. Checks, each failure on a line of its own:
- a bar's step is one utterance: its value with its unit in words and what it changed, with, while
  the chart moves, what the chart now shows of another kind; never the bare number first;
- F6 says what the charts of the page in front show, wherever the focus is;
- Start/Stop is said once.
"""

import os
import re
import subprocess
import sys
import time

LOG = os.environ["KYMALO_SPEECH_LOG"]
PREFIX = "SPEECH OUTPUT: '"
UTTERANCE = re.compile(r"^SPEECH OUTPUT: '(.*)'(?: voice=\S+| \{.*\})?$")
# How long Orca may take to say something before the test gives up: a failure, never a pause.
GIVE_UP_SECONDS = 15
# What F6 has the program tell on either page begins with a chart's name.
CHARTS = ("notification Onde progressive : ", "notification Deux ondes et leur somme : ")


def said():
    """Everything Orca has said so far, in order, each utterance without its final full stop."""
    with open(LOG, encoding="utf-8") as log:
        lines = [line.rstrip("\n") for line in log if line.startswith(PREFIX)]
    utterances = []
    for line in lines:
        # Orca may add the voice after the closing quote: its name, or its settings in braces.
        match = UTTERANCE.match(line)
        text = match.group(1) if match else line[len(PREFIX):]
        utterances.append(text.strip().removesuffix("."))
    return utterances


def wait_until(holds):
    deadline = time.monotonic() + GIVE_UP_SECONDS
    while time.monotonic() < deadline:
        heard = said()
        if holds(heard):
            return heard
        time.sleep(0.05)
    return None


def press(*keys):
    subprocess.run(["xdotool", "key", "--delay", "150", *keys], check=True)


failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def step(keys):
    """What Orca says for these keys: the utterances after them, up to the end marker's."""
    start = len(said())
    own = sum(key == "F6" for key in keys)
    press(*keys, "F6")
    heard = wait_until(lambda h: sum(u.startswith(CHARTS) for u in h[start:]) > own)
    if heard is None:
        return None
    after = heard[start:]
    last = max(i for i, u in enumerate(after) if u.startswith(CHARTS))
    return after[:last]


NEVER = "l'animation n'a pas encore été démarrée"
# (what the step is, its keys, what Orca says: exactly that, or None to check only what `contains`
# names)
STEPS = [
    ("Tab, Tab: the wavelength bar", ["Tab", "Tab"], None,
     "100 mètres ; période 3.3 secondes ; fréquence 0,3 hertz. De 40 à 200 mètres"),
    ("one step right", ["Right"],
     ["notification 101 mètres ; période 3.367 secondes ; fréquence 0.297 hertz"], None),
    ("one step left", ["Left"],
     ["notification 100 mètres ; période 3.333 secondes ; fréquence 0.300 hertz"], None),
    ("F6 on the first page", ["F6"],
     [f"notification Onde progressive : Aucune onde tracée : {NEVER}. Source de l'onde : Aucun "
      f"point tracé : {NEVER}"], None),
    ("F5 starts the first page", ["F5"], ["notification Une onde : animation démarrée"], None),
    ("Ctrl+Page Down: the second page", ["ctrl+Next"], None, "Longueur d'onde de l'onde verte"),
    ("F5 starts the second page", ["F5"], ["notification Deux ondes : animation démarrée"], None),
    ("the standing wave goes", ["Left"],
     ["notification 99 mètres ; la somme n'est plus une onde stationnaire : elle forme des "
      "battements de 9900 mètres"], None),
    ("the beats get shorter", ["Left"],
     ["notification 98 mètres ; les battements mesurent maintenant 4900 mètres"], None),
    ("back to beats of 9900 m", ["Right"],
     ["notification 99 mètres ; les battements mesurent maintenant 9900 mètres"], None),
    ("the standing wave comes", ["Right"],
     ["notification 100 mètres ; la somme devient une onde stationnaire, nœuds fixes tous les 50 "
      "mètres"], None),
    ("F5 stops the second page", ["F5"], ["notification Deux ondes : animation arrêtée"], None),
    ("stopped, nothing new is shown", ["Right"], ["notification 101 mètres"], None),
]


def lesson():
    if wait_until(lambda h: "Des Kymalo frame" in h) is None:
        fail(f"Orca never said the window: {said()}")
        return
    for name, keys, exactly, contains in STEPS:
        heard = step(keys)
        if heard is None:
            fail(f"{name}: F6 after the keys was never said; Orca said {said()[-8:]}")
            continue
        if exactly is not None and heard != exactly:
            fail(f"{name}: Orca said {heard}, not {exactly}")
        if contains is not None and not any(contains in u for u in heard):
            fail(f"{name}: Orca said {heard}, none of it with {contains!r}")
        print(f"{name}: {heard}")
    # F6 from the legend, on the second page.
    heard = step(["Tab"])
    charts = step(["F6"])
    if not charts or not charts[0].startswith(CHARTS[1] + "Courbes affichées, arrêtées"):
        fail(f"F6 on the legend: Orca said {charts}")


if sys.argv[1] == "wait-for":
    if wait_until(lambda h: sys.argv[2].removesuffix(".") in h) is None:
        print(f"FAIL: Orca never said {sys.argv[2]!r}: {said()}")
        sys.exit(1)
    sys.exit(0)

lesson()
if failures:
    sys.exit(1)
print(f"{len(STEPS) + 1} steps: Orca said each once, in words")
