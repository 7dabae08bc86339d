# SPDX-License-Identifier: GPL-3.0-or-later
"""Debian's Chromium, headless, driven through its DevTools protocol over a pipe, and a static
site served on the loopback address: what the web build's test and its benchmark share.

Chromium reads the protocol's commands on its file descriptor 3 and writes its answers and events
on 4, each message JSON ended by a NUL byte (--remote-debugging-pipe): no socket, no port, no
library beyond Python's own."""

import base64
import fcntl
import functools
import http.server
import json
import os
import shutil
import struct
import subprocess
import tempfile
import threading
import time
import zlib


class ProtocolError(RuntimeError):
    pass


class Site:
    """A folder served on 127.0.0.1 at a free port, in a thread of this process."""

    def __init__(self, folder):
        # Python's own static server, as python3 -m http.server runs it, without its log.
        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

        handler = functools.partial(Quiet, directory=folder)
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.url = 'http://127.0.0.1:%d/' % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def chromium_command():
    for name in ('chromium', 'chromium-browser'):
        found = shutil.which(name)
        if found:
            return found
    return None


class Chromium:
    """One headless browser with an empty profile of its own, and one page of it attached."""

    def __init__(self, width, height, scale=1, extra_arguments=()):
        command = chromium_command()
        if command is None:
            raise ProtocolError('chromium is not installed (scripts/install-deps --web)')
        self.profile = tempfile.mkdtemp(prefix='kymalo-chromium-')
        commands_read, self._commands = os.pipe()
        self._answers, answers_write = os.pipe()
        arguments = [
            command, '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--user-data-dir=' + self.profile, '--remote-debugging-pipe',
            '--window-size=%d,%d' % (width, height), '--force-device-scale-factor=%s' % scale,
            # No name resolves but the loopback address: a page that asked another host for
            # anything would meet an error, never the network.
            '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
            '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
            *extra_arguments, 'about:blank']
        # Chromium's sandbox refuses to start as root; as anyone else it stays on.
        if os.getuid() == 0:
            arguments.insert(1, '--no-sandbox')

        def onto_3_and_4():
            # Out of the way first, so that neither lands on the other's number.
            high_read = fcntl.fcntl(commands_read, fcntl.F_DUPFD, 10)
            high_write = fcntl.fcntl(answers_write, fcntl.F_DUPFD, 10)
            os.dup2(high_read, 3)
            os.dup2(high_write, 4)

        self.process = subprocess.Popen(arguments, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        pass_fds=(3, 4), preexec_fn=onto_3_and_4)
        os.close(commands_read)
        os.close(answers_write)
        self._next_id = 0
        self._lock = threading.Condition()
        self._replies = {}
        self.events = []
        self._closed = False
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.session = self._attach_to_page()
        # The page's own viewport, whatever room the headless window keeps for itself.
        self.send('Emulation.setDeviceMetricsOverride', width=width, height=height,
                  deviceScaleFactor=scale, mobile=False)

    # The reader thread: every message, an answer kept by its id, an event appended in order.
    def _read(self):
        pending = b''
        while True:
            try:
                chunk = os.read(self._answers, 1 << 16)
            except OSError:
                chunk = b''
            if not chunk:
                with self._lock:
                    self._closed = True
                    self._lock.notify_all()
                return
            pending += chunk
            *messages, pending = pending.split(b'\0')
            with self._lock:
                for raw in messages:
                    message = json.loads(raw)
                    if 'id' in message:
                        self._replies[message['id']] = message
                    else:
                        self.events.append(message)
                self._lock.notify_all()

    def send(self, method, session=True, timeout=60, **params):
        with self._lock:
            self._next_id += 1
            number = self._next_id
        message = {'id': number, 'method': method, 'params': params}
        if session and self.session:
            message['sessionId'] = self.session
        os.write(self._commands, json.dumps(message).encode() + b'\0')
        deadline = time.monotonic() + timeout
        with self._lock:
            while number not in self._replies:
                if self._closed:
                    raise ProtocolError('Chromium ended while answering ' + method)
                left = deadline - time.monotonic()
                if left <= 0:
                    raise ProtocolError('no answer to ' + method)
                self._lock.wait(left)
            reply = self._replies.pop(number)
        if 'error' in reply:
            raise ProtocolError('%s: %s' % (method, reply['error']))
        return reply.get('result', {})

    def _attach_to_page(self):
        self.session = None
        deadline = time.monotonic() + 60
        while True:
            pages = [target for target in self.send('Target.getTargets')['targetInfos']
                     if target['type'] == 'page']
            if pages:
                break
            if time.monotonic() > deadline:
                raise ProtocolError('Chromium opened no page')
            time.sleep(0.1)
        attached = self.send('Target.attachToTarget', targetId=pages[0]['targetId'], flatten=True)
        return attached['sessionId']

    def events_named(self, method):
        with self._lock:
            return [event for event in self.events
                    if event['method'] == method and event.get('sessionId') == self.session]

    def events_named_anywhere(self, method):
        with self._lock:
            return [event for event in self.events if event['method'] == method]

    def wait_for(self, condition, timeout, what):
        """Polls condition() until it gives a true value, which is returned."""
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise ProtocolError('timed out waiting for ' + what)
            time.sleep(0.05)

    def evaluate(self, expression):
        result = self.send('Runtime.evaluate', expression=expression, returnByValue=True,
                           awaitPromise=True)
        if 'exceptionDetails' in result:
            raise ProtocolError('%s: %s' % (expression, result['exceptionDetails']))
        return result['result'].get('value')

    # Input as the browser gets it from a user: the same events the window system would send.
    def click(self, x, y):
        for kind in ('mousePressed', 'mouseReleased'):
            self.send('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left',
                      buttons=1 if kind == 'mousePressed' else 0, clickCount=1)

    KEYS = {
        'F5': (116, 'F5'), 'F10': (121, 'F10'), 'Tab': (9, 'Tab'), 'Escape': (27, 'Escape'),
        'PageDown': (34, 'PageDown'), 'PageUp': (33, 'PageUp'), 'Down': (40, 'ArrowDown'),
        'Left': (37, 'ArrowLeft'),
        'Control': (17, 'ControlLeft'), 'Shift': (16, 'ShiftLeft'),
    }
    SHIFT = 8
    CONTROL = 2

    def _key(self, kind, key, modifiers):
        code, physical = self.KEYS[key]
        browser_key = {'Down': 'ArrowDown', 'Left': 'ArrowLeft'}.get(key, key)
        self.send('Input.dispatchKeyEvent', type=kind, key=browser_key, code=physical,
                  windowsVirtualKeyCode=code, nativeVirtualKeyCode=code, modifiers=modifiers)

    def press(self, key, modifiers=0):
        """KEY pressed and let go, with the modifier keys given (SHIFT, CONTROL) held around it."""
        held = [name for name, bit in (('Control', self.CONTROL), ('Shift', self.SHIFT))
                if modifiers & bit]
        down = 0
        for name in held:
            down |= self.CONTROL if name == 'Control' else self.SHIFT
            self._key('rawKeyDown', name, down)
        self._key('rawKeyDown', key, modifiers)
        self._key('keyUp', key, modifiers)
        for name in reversed(held):
            down &= ~(self.CONTROL if name == 'Control' else self.SHIFT)
            self._key('keyUp', name, down)

    def press_with_control(self, key):
        self.press(key, self.CONTROL)

    def screenshot(self, width, height):
        """The page's top-left WIDTH x HEIGHT CSS pixels, as a Picture of device pixels."""
        shot = self.send('Page.captureScreenshot', format='png', fromSurface=True,
                         clip={'x': 0, 'y': 0, 'width': width, 'height': height, 'scale': 1})
        return Picture.from_png(base64.b64decode(shot['data']))

    def close(self):
        try:
            self.send('Browser.close', session=False, timeout=10)
        except ProtocolError:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._commands)
        self._reader.join(timeout=5)
        os.close(self._answers)
        shutil.rmtree(self.profile, ignore_errors=True)


class Picture:
    """An RGB picture decoded from Chromium's PNG (8-bit RGB or RGBA, not interlaced)."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    @staticmethod
    def from_png(data):
        if data[:8] != b'\x89PNG\r\n\x1a\n':
            raise ValueError('not a PNG')
        position, idat = 8, b''
        while position < len(data):
            length, kind = struct.unpack('>I4s', data[position:position + 8])
            body = data[position + 8:position + 8 + length]
            if kind == b'IHDR':
                width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
                if depth != 8 or colour not in (2, 6) or interlace:
                    raise ValueError('PNG of a kind not read here')
            elif kind == b'IDAT':
                idat += body
            position += 12 + length
        channels = 3 if colour == 2 else 4
        raw = zlib.decompress(idat)
        stride = width * channels
        rows, previous, offset = [], bytearray(stride), 0
        for _ in range(height):
            kind = raw[offset]
            line = bytearray(raw[offset + 1:offset + 1 + stride])
            offset += 1 + stride
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                up = previous[i]
                corner = previous[i - channels] if i >= channels else 0
                if kind == 1:
                    line[i] = (line[i] + left) & 255
                elif kind == 2:
                    line[i] = (line[i] + up) & 255
                elif kind == 3:
                    line[i] = (line[i] + (left + up) // 2) & 255
                elif kind == 4:
                    guess = left + up - corner
                    pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
                    nearest = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                    line[i] = (line[i] + nearest) & 255
            rows.append(bytes(line) if channels == 3 else bytes(
                value for j in range(0, stride, 4) for value in line[j:j + 3]))
            previous = line
        return Picture(width, height, rows)

    def pixel(self, x, y):
        row = self.rows[y]
        return tuple(row[3 * x:3 * x + 3])

    def count(self, predicate, box=None):
        left, top, right, bottom = box or (0, 0, self.width, self.height)
        return sum(1 for y in range(top, bottom) for x in range(left, right)
                   if predicate(self.pixel(x, y)))

    def positions(self, predicate, box=None):
        left, top, right, bottom = box or (0, 0, self.width, self.height)
        return {(x, y) for y in range(top, bottom) for x in range(left, right)
                if predicate(self.pixel(x, y))}
