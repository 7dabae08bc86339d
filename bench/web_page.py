#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web build in headless Chromium, as a pupil's browser runs it: how long the page takes from
its address to the window drawn (with an empty profile each time, so every file comes from the
server), and the CPU that Chromium's processes spend while both pages run, the second in front,
then with none running. Figures only, no verdict.
  bench/web_page.py [SITE_FOLDER] [seconds per measurement] [runs]
Chromium draws with SwiftShader, its CPU renderer, as on a machine without a GPU: the CPU figures
include what a GPU would otherwise do."""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
from chromium import Chromium, Site  # noqa: E402

WindowSize = (1011, 476)
StartOnFirstPage = (82, 418)
StartOnSecondPage = (242, 418)
ClockTicks = os.sysconf('SC_CLK_TCK')


def family(root):
    """The process and all its descendants, from /proc."""
    children = {}
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % entry) as stat:
                fields = stat.read().rsplit(')', 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
    found, waiting = [], [root]
    while waiting:
        pid = waiting.pop()
        found.append(pid)
        waiting.extend(children.get(pid, []))
    return found


def kind(pid):
    """Which of Chromium's processes: the page's (renderer), the one that draws (GPU, here
    SwiftShader), or the browser's own and its helpers."""
    # Chromium rewrites its processes' command lines into one string.
    try:
        with open('/proc/%d/cmdline' % pid, 'rb') as cmdline:
            arguments = cmdline.read()
    except OSError:
        return 'other'
    if b'--type=renderer' in arguments:
        return 'page'
    if b'--type=gpu-process' in arguments:
        return 'gpu'
    return 'other'


def cpu_seconds(root):
    """CPU seconds so far of each kind of Chromium's processes."""
    totals = {'page': 0, 'gpu': 0, 'other': 0}
    for pid in family(root):
        try:
            with open('/proc/%d/stat' % pid) as stat:
                fields = stat.read().rsplit(')', 1)[1].split()
        except OSError:
            continue
        totals[kind(pid)] += (int(fields[11]) + int(fields[12])) / ClockTicks  # utime, stime
    return totals


def cpu_percent(browser, seconds):
    """% of one core over SECONDS: in all, and of the page's process and the GPU process."""
    before, started = cpu_seconds(browser.process.pid), time.monotonic()
    time.sleep(seconds)
    after, wall = cpu_seconds(browser.process.pid), time.monotonic() - started
    spent = {name: 100 * (after[name] - before[name]) / wall for name in after}
    return sum(spent.values()), spent['page'], spent['gpu']


def one_run(site, seconds):
    browser = Chromium(1100, 600)
    try:
        for domain in ('Page', 'Runtime'):
            browser.send(domain + '.enable')
        started = time.monotonic()
        browser.send('Page.navigate', url=site.url)
        browser.wait_for(lambda: browser.evaluate(
            "document.body ? document.body.dataset.kymalo || '' : ''") == 'running', 120, 'start')
        running = time.monotonic() - started
        browser.wait_for(lambda: browser.screenshot(*WindowSize).pixel(
            WindowSize[0] - 1, WindowSize[1] - 1) != (255, 255, 255), 60, 'the window')
        drawn = time.monotonic() - started
        # Settled: whatever the start left to do is done before anything is counted.
        time.sleep(2)
        idle = cpu_percent(browser, seconds)
        browser.click(*StartOnFirstPage)
        browser.press_with_control('PageDown')
        browser.click(*StartOnSecondPage)
        time.sleep(1)
        both = cpu_percent(browser, seconds)
        return (running, drawn, idle[0], both[0], both[1], both[2])
    finally:
        browser.close()


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else 'build-web/site'
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    site = Site(folder)
    try:
        results = [one_run(site, seconds) for _ in range(runs)]
    finally:
        site.close()
    columns = list(zip(*results))
    print('web page, %d runs of %g s, medians (range):' % (runs, seconds))
    print('  kymalo.wasm: %.1f MB' % (os.path.getsize(os.path.join(folder, 'kymalo.wasm')) / 1e6))
    for name, unit, index, scale in (
            ('to the program started', 'ms', 0, 1000),
            ('to the window drawn', 'ms', 1, 1000),
            ('CPU, no page running', '% of one core', 2, 1),
            ('CPU, both pages running, the second in front', '% of one core', 3, 1),
            ('  of which the page\'s process', '% of one core', 4, 1),
            ('  of which the GPU process (SwiftShader)', '% of one core', 5, 1)):
        column = [value * scale for value in columns[index]]
        print('  %-48s %8.1f %s (%.1f-%.1f)' % (name, statistics.median(column), unit,
                                                 min(column), max(column)))


if __name__ == '__main__':
    main()
