#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web build's site as a user meets it: served on the loopback address, loaded in headless
Chromium, used with the keyboard and the mouse through the browser's own input events, looked at
in screenshots.
  page_in_chromium.py SITE_FOLDER [DEVICE_PIXEL_RATIO]
Checks that the window shows whole at the page's top left on a canvas of its own size and without
a title bar; that starting both pages (F5 for the page in front, a click on the other's Start)
makes the red, green and blue curves appear and move; that Tab moves the keyboard focus, and the
arrow keys on the tab row turn the pages; that Qt's own texts are French; that the picture's link asks the browser for a
new tab; that the page's text alternative says what the charts show, and what the browser's
accessibility tree holds; and that the console says no error and nothing was asked of another
host."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import Chromium, ProtocolError, Site  # noqa: E402

WindowSize = (1011, 476)
# Where the controls lie in the window, in its pixels (tests/support/layout.sh has the same).
SecondTab = (120, 11)
StartOnSecondPage = (242, 418)
Picture = (903, 406)
# The charts' plotting areas in the window: a page's contents start 2 pixels right of the window's
# corner and 22 below it. The single wave's chart (Chart2) and the pair's (Chart1).
SingleWaveChart = (2 + 72, 22 + 32, 2 + 72 + 689, 22 + 32 + 321)
PairChart = (2 + 168, 22 + 28, 2 + 168 + 793, 22 + 28 + 329)
MakerSite = 'http://www.tollmarek.example'

Failures = []
# The device's pixels per page pixel (1): the canvas holds that many per window pixel.
Scale = 1


def check(condition, what):
    print(('ok    ' if condition else 'FAIL  ') + what, flush=True)
    if not condition:
        Failures.append(what)
    return condition


def red(p):
    return p[0] >= 200 and p[1] <= 60 and p[2] <= 60


def green(p):
    return p[0] <= 60 and 90 <= p[1] <= 170 and p[2] <= 60


def blue(p):
    return p[0] <= 60 and p[1] <= 60 and p[2] >= 200


def at(shot, x, y):
    """The device pixel at the top left of the window's pixel (x, y)."""
    return shot.pixel(int(x * Scale), int(y * Scale))


def in_device_pixels(box):
    return tuple(int(edge * Scale) for edge in box)


def curves(browser, box, colours):
    shot = browser.screenshot(*WindowSize)
    return {name: shot.positions(test, in_device_pixels(box)) for name, test in colours.items()}


def wait_for_curves(browser, box, colours, what):
    """The curves' pixels once every colour shows, then again once every one of them shows
    elsewhere. Twice a period the two waves of the pair lie on each other, and the one drawn last
    hides the other: a picture counts only where every colour shows."""
    first = browser.wait_for(
        lambda: (lambda found: found if all(found.values()) else None)(
            curves(browser, box, colours)), 30, what + ' to appear')
    check(True, what + ' appear')
    moved = browser.wait_for(
        lambda: (lambda found: found if all(found[name] and found[name] != first[name]
                                            for name in colours) else None)(
            curves(browser, box, colours)), 30, what + ' to move')
    check(bool(moved), what + ' move')


def text_of(browser, element_id):
    return browser.evaluate("document.getElementById('%s').textContent" % element_id) or ''


def tab_to_next(browser):
    """Tab, and the focus told anew. On the tab row the bar is told first and its tab as the event
    loop comes round: the words count once they have stayed the same over a few polls."""
    before = text_of(browser, 'kymalo-focus')
    browser.press('Tab')
    browser.wait_for(lambda: text_of(browser, 'kymalo-focus') != before, 10, 'the focus to move')
    seen = []

    def settled():
        seen.append(text_of(browser, 'kymalo-focus'))
        return len(seen) >= 4 and len(set(seen[-4:])) == 1
    browser.wait_for(settled, 10, 'the focus to be told')


def run(browser, url):
    browser.send('Target.setDiscoverTargets', session=False, discover=True)
    for domain in ('Page', 'Runtime', 'Log', 'Network'):
        browser.send(domain + '.enable')
    browser.send('Page.navigate', url=url)
    state = browser.wait_for(
        lambda: browser.evaluate("document.body ? document.body.dataset.kymalo || '' : ''")
        in ('running', 'failed') and browser.evaluate('document.body.dataset.kymalo'),
        120, 'the program to start')
    if not check(state == 'running', 'the program starts'):
        print('      the page says: ' + text_of(browser, 'kymalo-status'))
        return

    # The window whole at the top left, on a canvas of its own size at this device pixel ratio.
    canvas = browser.evaluate("""(() => {
        const canvas = document.querySelector('#kymalo-screen canvas');
        const box = canvas.getBoundingClientRect();
        return [box.left, box.top, box.width, box.height, canvas.width, canvas.height]; })()""")
    check(canvas == [0, 0, *WindowSize, *(int(side * Scale) for side in WindowSize)],
          'the canvas lies at the top left with the window\'s size (%s)' % canvas)
    shot = browser.wait_for(
        lambda: (lambda s: s if at(s, WindowSize[0] - 1, WindowSize[1] - 1) != (255, 255, 255)
                 else None)(browser.screenshot(WindowSize[0] + 20, WindowSize[1] + 20)),
        30, 'the window to be drawn')
    face = at(shot, WindowSize[0] - 1, WindowSize[1] - 1)
    check(all(at(shot, x, y) == face for x, y in [(0, WindowSize[1] - 1), (WindowSize[0] - 1, 30)]),
          'the window\'s face reaches the canvas\'s corners (%s)' % (face,))
    check(at(shot, WindowSize[0] + 5, 10) == (255, 255, 255)
          and at(shot, 10, WindowSize[1] + 5) == (255, 255, 255),
          'the page beside and below the canvas is the page\'s own')
    # Without a title bar the window's own rows start at the canvas's top: right of the tabs, the
    # face down to the pages' frame, whose top line lies on the window's row 21, and its bottom
    # line on row 463, inside the canvas. A title bar would push both down by its height.
    def line(rows, x_from, x_to):
        for y in range(int(rows[0] * Scale), int(rows[1] * Scale)):
            colours = {shot.pixel(x, y) for x in range(int(x_from * Scale), int(x_to * Scale))}
            if len(colours) == 1 and max(colours.pop()) < face[0] - 32:
                return True
        return False
    # On a scaled screen a line one window pixel wide may straddle two rows of device pixels.
    above = {shot.pixel(x, y) for y in range(int(20 * Scale))
             for x in range(int(200 * Scale), int(990 * Scale))}
    check(above == {face} and line((20.5, 22), 200, 990) and line((462.5, 464), 200, 990),
          'no title bar: the pages\' frame lies on the window\'s rows 21 and 463')
    check(browser.evaluate('document.title') == 'Des Kymalo', 'the page\'s title is the window\'s')

    # The first page in front: F5 starts it, and the browser does not take it to reload the page.
    browser.evaluate('window.kymaloNotReloaded = true')
    browser.press('F5')
    wait_for_curves(browser, SingleWaveChart, {'red': red}, 'F5: the single wave\'s red curve')
    check(browser.evaluate('window.kymaloNotReloaded === true'), 'F5 does not reload the page')
    check('en mouvement' in text_of(browser, 'kymalo-charts'),
          'the text alternative says the single wave moves')
    check(text_of(browser, 'kymalo-announcements') == 'Une onde : animation démarrée.',
          'the text alternative announces the start')
    # The second page's tab and its Start, clicked. (Ctrl+Page Down, which turns the pages on a
    # desktop, never reaches a page: the browser keeps it for its own tabs.)
    browser.click(*SecondTab)
    browser.wait_for(lambda: text_of(browser, 'kymalo-focus') == 'Deux ondes' or None, 10,
                     'the second page in front')
    browser.click(*StartOnSecondPage)
    wait_for_curves(browser, PairChart, {'red': red, 'green': green, 'blue': blue},
                    'the pair\'s red, green and blue curves')

    # Tab moves the keyboard focus, as the window draws it and as the text alternative tells it,
    # as far as the tab row, where the arrow keys turn the pages: back to the first page, which
    # went on running behind the other.
    before_tab = text_of(browser, 'kymalo-focus')
    before = browser.screenshot(*WindowSize)
    browser.press('Tab')
    focus = browser.wait_for(lambda: (lambda t: t if t and t != before_tab else None)(
        text_of(browser, 'kymalo-focus')), 10, 'Tab to move the focus')
    after = browser.screenshot(*WindowSize)
    check(after.rows != before.rows, 'Tab moves the focus: %s' % focus)
    for _ in range(20):
        if text_of(browser, 'kymalo-focus') in ('Une onde', 'Deux ondes'):
            break
        tab_to_next(browser)
    check(text_of(browser, 'kymalo-focus') == 'Deux ondes', 'Tab reaches the tab row')
    browser.press('Left')
    browser.wait_for(lambda: text_of(browser, 'kymalo-focus') == 'Une onde' or None, 10,
                     'the first page in front')
    wait_for_curves(browser, SingleWaveChart, {'red': red},
                    'the single wave, run behind the other page,')

    # Qt's own texts in French: the menu of a scroll bar, opened from the keyboard.
    bars = ('Amplitude', 'Longueur d\'onde', 'Vitesse')
    for _ in range(12):
        if text_of(browser, 'kymalo-focus').startswith(bars):
            break
        tab_to_next(browser)
    check(text_of(browser, 'kymalo-focus').startswith(bars), 'Tab reaches a scroll bar')
    browser.press('F10', browser.SHIFT)
    browser.press('Down')
    menu_item = browser.wait_for(
        lambda: (lambda t: t if t.startswith('Défiler') else None)(text_of(browser, 'kymalo-focus')),
        10, 'a menu item of Qt\'s in French')
    check(menu_item.startswith('Défiler'), 'Qt\'s own menu speaks French: %s' % menu_item)
    browser.press('Escape')

    # The picture asks the browser for a new tab at the maker's site.
    # The new tab starts blank, then names the address it goes to (where no name resolves).
    browser.click(*Picture)

    def new_tabs():
        return {event['params']['targetInfo']['url']
                for method in ('Target.targetCreated', 'Target.targetInfoChanged')
                for event in browser.events_named_anywhere(method)
                if event['params']['targetInfo']['type'] == 'page'
                and event['params']['targetInfo'].get('openerId')}
    opened = browser.wait_for(
        lambda: (lambda urls: urls if any(u.startswith(MakerSite) for u in urls) else None)(
            new_tabs()), 10, 'a new tab at ' + MakerSite)
    check(bool(opened), 'the picture opens a new tab at %s' % sorted(opened))

    # What the browser's accessibility tree holds of the window, and of the page's words.
    tree = browser.send('Accessibility.getFullAXTree')['nodes']
    roles = [node.get('role', {}).get('value') for node in tree if not node.get('ignored')]
    names = [node.get('name', {}).get('value', '') for node in tree if not node.get('ignored')]
    print('      accessibility tree roles: %s' % sorted(set(filter(None, roles))))
    check(not any('Une onde' == name or 'Deux ondes' == name for name in names),
          'Qt 6.4 gives the browser none of the window\'s controls (its tabs are not in the tree)')
    check(any(role == 'application' and name == 'Des Kymalo' for role, name in zip(roles, names)),
          'the canvas is an application named by the window\'s title')
    check(any('Onde progressive vers la droite, en mouvement' in name for name in names)
          and any('Deux ondes et leur somme' in name for name in names),
          'the page\'s text alternative is in the tree with the charts\' descriptions')

    # No error said on the console or in the browser's log, and nothing asked of another host.
    errors = [' '.join(str(argument.get('value', argument.get('description', '')))
                       for argument in event['params']['args'])
              for event in browser.events_named('Runtime.consoleAPICalled')
              if event['params']['type'] in ('error', 'assert', 'warning')]
    errors += [event['params']['exceptionDetails'].get('text', '')
               for event in browser.events_named('Runtime.exceptionThrown')]
    # Chromium notes, as a warning of its own, the read-back of the page's WebGL canvas when it
    # composites without a GPU (--disable-gpu): the browser's doing, not the page's.
    errors += [entry for entry in (event['params']['entry']
                                   for event in browser.events_named('Log.entryAdded'))
               if entry['level'] == 'error' or entry['level'] == 'warning' and not (
                   entry['source'] == 'rendering' and 'GPU stall due to ReadPixels' in entry['text'])]
    errors = [entry['text'] if isinstance(entry, dict) else entry for entry in errors]
    check(not errors, 'the console says no error or warning: %s' % errors[:3])
    requests = {event['params']['request']['url'] for event in
                browser.events_named('Network.requestWillBeSent')}
    foreign = sorted(u for u in requests if not u.startswith(url) and not u.startswith(('data:', 'blob:')))
    check(not foreign, 'every request goes to the site (%d requests): %s' % (len(requests), foreign))


def main():
    global Scale
    if len(sys.argv) not in (2, 3):
        print('usage: page_in_chromium.py SITE_FOLDER [DEVICE_PIXEL_RATIO]', file=sys.stderr)
        return 2
    Scale = float(sys.argv[2]) if len(sys.argv) == 3 else 1
    site = Site(sys.argv[1])
    browser = Chromium(1100, 600, Scale)
    try:
        run(browser, site.url)
    except ProtocolError as error:
        check(False, str(error))
    finally:
        browser.close()
        site.close()
    print('%d failed' % len(Failures))
    return 1 if Failures else 0


if __name__ == '__main__':
    sys.exit(main())
