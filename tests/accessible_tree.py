# SPDX-License-Identifier: GPL-3.0-or-later
"""The running program's accessible tree, read through AT-SPI as a screen reader reads it.

Run by accessible_tree_under_xvfb.sh, which starts the program and records what the desktop is
asked to open:  accessible_tree.py OPENED_FILE EXPECTED_URL
Checks, each failure printed on a line of its own:
- the window is a frame named by its title, and the role names a screen reader says are French;
- every object of the tree has a name, and nothing in it is one of Qt's English texts;
- the Start/Stop button of the page in front reads what it shows and whether it is down, and F5,
  which changes it while it has no focus, is announced on it;
- the window's description names the keys F5 and F6;
- the picture offers one action, which does what a click does, takes no focus, and its
  description says what it teaches before where a click leads.
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from atspi_support import fail, failures, find_application

opened_file, expected_url = sys.argv[1], sys.argv[2]
def walk(node, path=""):
    here = path + "/" + node.getRoleName()
    yield node, here
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            fail(f"{here} has no child {index}")
            continue
        yield from walk(child, here)


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [(action.getName(i), action.getDescription(i)) for i in range(action.nActions)]


def has(node, state):
    return node.getState().contains(state)


# What Qt says where no French catalogue is loaded.
ENGLISH_NAMES = {"Scroll Left", "Scroll Right"}
ENGLISH_ACTION_DESCRIPTIONS = {"Sets the focus", "Increase the value", "Decrease the value",
                               "Toggles the state", "Triggers the action"}
# Role names that French spells as English does.
SAME_IN_FRENCH = {"application", "label", "notification"}

application = find_application("Kymalo")
if application is None:
    print("FAIL: the program never appeared on the accessibility bus")
    sys.exit(1)

window = application.getChildAtIndex(0)
if window.getRole() != pyatspi.ROLE_FRAME:
    fail(f"the window's role is {window.getRoleName()}, not frame")
if window.name != "Des Kymalo":
    fail(f"the window is named {window.name!r}")
if not ("La touche F5 démarre" in window.description and "la touche F6 fait lire ce que montrent"
        in window.description):
    fail(f"the window's description does not name F5 and F6: {window.description!r}")

nodes = list(walk(application))
for node, path in nodes:
    if not node.name.strip():
        fail(f"{path} has no name")
    if node.name in ENGLISH_NAMES:
        fail(f"{path} is named in English: {node.name!r}")
    spoken_role = node.getLocalizedRoleName()
    if spoken_role == node.getRoleName() and spoken_role not in SAME_IN_FRENCH:
        fail(f"{path}: its role is said in English, {spoken_role!r}")
    for action_name, description in actions(node):
        if description in ENGLISH_ACTION_DESCRIPTIONS:
            fail(f"{path}: its action {action_name} is described in English, {description!r}")


def named(role, prefix, showing=True):
    for node, _ in nodes:
        if node.getRole() == role and node.name.startswith(prefix) and has(node, pyatspi.STATE_SHOWING) == showing:
            return node
    return None


# The first page is in front: its button reads "Start", up.
button = None
for node, _ in nodes:
    if (node.getRole() == pyatspi.ROLE_CHECK_BOX and has(node, pyatspi.STATE_SHOWING)
            and node.description.startswith("Démarrer ou arrêter l'animation")):
        button = node
if button is None:
    fail("no Start/Stop button on the page in front")
else:
    if button.name != "Start" or has(button, pyatspi.STATE_CHECKED):
        fail(f"before F5 the button reads {button.name!r}, checked {has(button, pyatspi.STATE_CHECKED)}")
    if has(button, pyatspi.STATE_FOCUSED):
        fail("the button has the focus, so F5 would prove nothing about announcing a change elsewhere")

    heard = []

    def hear(event):
        heard.append((event.type, event.source.name, event.detail1))
        if any(t.startswith("object:state-changed:checked") for t, _, _ in heard) and \
                any(t.startswith("object:property-change:accessible-name") for t, _, _ in heard):
            pyatspi.Registry.stop()

    def press_start_stop_key():
        subprocess.run(["xdotool", "key", "F5"], check=True)
        return False

    pyatspi.Registry.registerEventListener(hear, "object:state-changed:checked",
                                           "object:property-change:accessible-name")
    GLib.timeout_add(300, press_start_stop_key)
    GLib.timeout_add(10000, lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(hear, "object:state-changed:checked",
                                             "object:property-change:accessible-name")

    if not any(t.startswith("object:state-changed:checked") and detail == 1 for t, _, detail in heard):
        fail(f"F5 put the button down unheard: {heard}")
    if not any(t.startswith("object:property-change:accessible-name") and name == "Stop" for t, name, _ in heard):
        fail(f"F5 changed the button's text unheard: {heard}")
    if button.name != "Stop" or not has(button, pyatspi.STATE_CHECKED):
        fail(f"after F5 the button reads {button.name!r}, checked {has(button, pyatspi.STATE_CHECKED)}")

picture = named(pyatspi.ROLE_IMAGE, "Schéma de la longueur d'onde")
if picture is None:
    fail("no picture on the page in front")
else:
    if has(picture, pyatspi.STATE_FOCUSABLE):
        fail("the picture takes the focus")
    taught = picture.description
    lessons = ["d'une crête à la crête suivante", "c'est la longueur d'onde, lambda",
               "lambda = c · T : la longueur d'onde est la vitesse multipliée par la période"]
    if not all(lesson in taught for lesson in lessons) or taught.find("Un clic ouvre") < max(
            taught.find(lesson) for lesson in lessons):
        fail(f"the picture's description does not say what it teaches, then where it leads: {taught!r}")
    offered = actions(picture)
    if [name for name, _ in offered] != ["Press"]:
        fail(f"the picture offers {offered}, not one action that presses it")
    else:
        picture.queryAction().doAction(0)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and not os.path.exists(opened_file):
            time.sleep(0.1)
        opened = open(opened_file).read().split() if os.path.exists(opened_file) else []
        if opened != [expected_url]:
            fail(f"activating the picture had the desktop open {opened}, not {expected_url}")

if failures:
    sys.exit(1)
print(f"{len(nodes)} objects read: the frame, their names, the button under F5 and the picture's action")
