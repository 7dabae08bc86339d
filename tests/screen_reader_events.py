# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader is told while a pupil uses the real program with the keyboard alone.

Run by accessible_tree_under_xvfb.sh:  screen_reader_events.py OPENED_FILE EXPECTED_URL
Keys go to the window through the X server (xdotool); what comes back is what Orca gets: the
AT-SPI events and the texts and states it then reads. Checks, each failure on a line of its own:
- the tab bar holds its two tabs and nothing else, the tab in front selected, and no tab focused
  while a bar has the focus; the pages are panels named by their tabs;
- moving a bar tells its value with its unit in words and the period and frequency it changed, by
  an object of the notification kind that shows (Orca speaks those wherever the focus is), and by
  nothing else: no change of value, which Orca would speak before it as the bare number; the bar's
  value is still there to be read;
- F6 on a focused bar tells what the page's two charts show, the same way;
- F5 on a focused bar tells that the animation started, then stopped, the same way, and the chart's
  description follows;
- Ctrl+Page Down turns the page from a focused bar and the focus lands on the new page;
- the legend's caret moves with Down, and the line at the caret is the legend's next line;
- Shift+F10 opens the focused bar's own menu, in French.
"""

import subprocess
import sys

import pyatspi

from atspi_support import during as heard_during
from atspi_support import fail, failures, find_application, keys, told, walk

def has(node, state):
    return node.getState().contains(state)


def first(role, name, within):
    for node in walk(within):
        if node.getRole() == role and node.name == name:
            return node
    return None


KINDS = ["object:state-changed:showing", "object:state-changed:focused",
         "object:property-change:accessible-value", "object:text-caret-moved"]


def during(action, until, seconds=8):
    return heard_during(action, until, KINDS, seconds)


def focus_on(role, name):
    return lambda heard: any(e.type.startswith("object:state-changed:focused") and e.detail == 1
                             and e.role == role and e.name == name for e in heard)


application = find_application("Kymalo")
if application is None:
    print("FAIL: the program never appeared on the accessibility bus")
    sys.exit(1)
window = application.getChildAtIndex(0)

# The tabs and the pages.
tab_list = next((n for n in walk(window) if n.getRole() == pyatspi.ROLE_PAGE_TAB_LIST), None)
if tab_list is None:
    fail("no tab list")
else:
    tabs = [tab_list.getChildAtIndex(i) for i in range(tab_list.childCount)]
    if [(t.getRole(), t.name) for t in tabs] != [(pyatspi.ROLE_PAGE_TAB, "Une onde"),
                                               (pyatspi.ROLE_PAGE_TAB, "Deux ondes")]:
        fail(f"the tab list holds {[(t.getRoleName(), t.name) for t in tabs]}, not its two tabs")
    elif not has(tabs[0], pyatspi.STATE_SELECTED) or has(tabs[1], pyatspi.STATE_SELECTED):
        fail("the tab in front is not the one selected")
for page in ("Une onde", "Deux ondes"):
    if first(pyatspi.ROLE_PANEL, page, window) is None:
        fail(f"no panel named {page!r} for its page")

# Tab, Tab: the wavelength bar.
heard = during(keys("Tab", "Tab"), focus_on(pyatspi.ROLE_SCROLL_BAR, "Longueur d'onde"))
if not focus_on(pyatspi.ROLE_SCROLL_BAR, "Longueur d'onde")(heard):
    fail(f"Tab, Tab did not bring the focus to the wavelength bar: {heard}")
if tab_list is not None and any(has(t, pyatspi.STATE_FOCUSED) for t in tabs):
    fail("a tab still reads as focused while the wavelength bar has the focus")

moved = "101 mètres ; période 3.367 secondes ; fréquence 0.297 hertz"
heard = during(keys("Right"), told(moved))
if any(e.type.startswith("object:property-change:accessible-value") for e in heard):
    fail(f"the bar's move sent a value change, which Orca speaks as a bare number: {heard}")
if not told(moved)(heard):
    fail(f"the bar's move was not told as {moved!r}: {heard}")
bar = first(pyatspi.ROLE_SCROLL_BAR, "Longueur d'onde", window)
if bar is not None and not bar.description.startswith(moved):
    fail(f"the bar's description does not begin with its value: {bar.description!r}")
if bar is not None and bar.queryValue().currentValue != 101:
    fail(f"the bar's value reads {bar.queryValue().currentValue}, not 101")

charts = lambda h: any(e.type.startswith("object:state-changed:showing") and e.detail == 1
                       and e.role == pyatspi.ROLE_NOTIFICATION
                       and e.name.startswith("Onde progressive : Aucune onde tracée")
                       and "Source de l'onde : Aucun point tracé" in e.name for e in h)
heard = during(keys("F6"), charts)
if not charts(heard):
    fail(f"F6 did not tell what the two charts show: {heard}")

started = "Une onde : animation démarrée."
heard = during(keys("F5"), told(started))
if not told(started)(heard):
    fail(f"F5 was not told as {started!r}: {heard}")
chart = first(pyatspi.ROLE_CHART, "Onde progressive", window)
if chart is None or "en mouvement" not in chart.description or "101 mètres" not in chart.description:
    fail(f"the wave chart's description after F5: {chart.description if chart else None!r}")
stopped = "Une onde : animation arrêtée."
heard = during(keys("F5"), told(stopped))
if not told(stopped)(heard):
    fail(f"F5 again was not told as {stopped!r}: {heard}")

# Ctrl+Page Down from the bar: the second page, its bar focused.
green = "Longueur d'onde de l'onde verte"
heard = during(keys("ctrl+Next"), focus_on(pyatspi.ROLE_SCROLL_BAR, green))
if not focus_on(pyatspi.ROLE_SCROLL_BAR, green)(heard):
    fail(f"Ctrl+Page Down did not bring the focus to the second page's bar: {heard}")
second = first(pyatspi.ROLE_PANEL, "Deux ondes", window)
if second is None or not has(second, pyatspi.STATE_SHOWING):
    fail("Ctrl+Page Down did not show the second page")

# Tab: the legend, whose caret Down moves to its next lines.
legend = None
heard = during(keys("Tab"), focus_on(pyatspi.ROLE_TEXT, "Légende des couleurs"))
if not focus_on(pyatspi.ROLE_TEXT, "Légende des couleurs")(heard):
    fail(f"Tab did not bring the focus to the legend: {heard}")
else:
    legend = first(pyatspi.ROLE_TEXT, "Légende des couleurs", window)
if legend is not None:
    heard = during(keys("Down", "Down"),
                   lambda h: sum(e.type.startswith("object:text-caret-moved") for e in h) >= 2)
    if sum(e.type.startswith("object:text-caret-moved") for e in heard) < 2:
        fail(f"Down, Down moved no caret in the legend: {heard}")
    text = legend.queryText()
    line, _, _ = text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)
    if line.strip() != "-En vert: une onde va vers":
        fail(f"the legend's line at the caret after Down, Down is {line!r}")

# Shift+Tab back to the bar, then Shift+F10: its menu.
during(keys("shift+Tab"), focus_on(pyatspi.ROLE_SCROLL_BAR, green))
opened = lambda h: any(e.type.startswith("object:state-changed:showing") and e.detail == 1
                       and e.role in (pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU) for e in h)
heard = during(keys("shift+F10"), opened)
if not opened(heard):
    fail(f"Shift+F10 opened no menu: {heard}")
else:
    menu = next(e.source for e in heard if e.type.startswith("object:state-changed:showing")
                and e.detail == 1 and e.role in (pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU))
    entries = [menu.getChildAtIndex(i).name for i in range(menu.childCount)]
    if "Défiler jusqu'ici" not in entries or "Bord gauche" not in entries:
        fail(f"the menu Shift+F10 opened holds {entries}, not the bar's own, in French")
    subprocess.run(["xdotool", "key", "Escape"], check=True)

if failures:
    sys.exit(1)
print("tabs and pages, a bar's move, F6, F5, Ctrl+Page Down, the legend's caret and Shift+F10 are told")
