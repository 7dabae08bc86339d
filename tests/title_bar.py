# SPDX-License-Identifier: GPL-3.0-or-later
"""The window's title bar on a Wayland desktop, as its screen shows it.

Run by title_bar_under_weston.sh:  title_bar.py SCREENSHOT.ppm
and by compositor_frame_under_sway.sh:  title_bar.py SCREENSHOT.ppm compositor
Finds the window by its frame, a band of the window's colour exactly the window's width, and
checks, each failure printed on a line of its own:
- the window is its client area, 1011 x 476, inside a frame of 3 pixels and a 30-pixel title bar;
- the title bar's right end holds two buttons (minimise, close) and no third, maximise, one;
- the caption and the window's red icon are drawn on it.
Under a compositor that draws the frames itself ("compositor"), the window has no frame of its own:
no band of the window's colour as wide as the own frame, and the strip at the bottom of the client
area, a band of the window's colour exactly the client area's width, with the compositor's frame
around it.
Exit status 2 when no window is found yet (the caller takes another screenshot).
"""

import sys

CLIENT_WIDTH, CLIENT_HEIGHT = 1011, 476
WIDTH, HEIGHT = CLIENT_WIDTH + 3 + 3, CLIENT_HEIGHT + 30 + 3
TITLE_BAR = 30
# A pixel this far from the frame's colour in any channel is ink: a glyph, a letter, the icon.
INK = 40


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit(f"not an 8-bit PPM: {fields}")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:]


width, height, pixels = read_ppm(sys.argv[1])


def pixel(x, y):
    at = 3 * (y * width + x)
    return tuple(pixels[at:at + 3])


def ink(x, y, colour):
    return max(abs(a - b) for a, b in zip(pixel(x, y), colour)) > INK


def find_frame(wanted=WIDTH):
    """The top-left corner of the first run of one colour exactly that wide."""
    for y in range(height):
        x = 0
        while x < width:
            colour = pixel(x, y)
            end = x + 1
            while end < width and pixel(end, y) == colour:
                end += 1
            if end - x == wanted:
                return x, y, colour
            x = end
    return None


if len(sys.argv) > 2 and sys.argv[2] == "compositor":
    if find_frame() is not None:
        print("FAIL: the window draws a frame of its own")
        sys.exit(1)
    strip = find_frame(CLIENT_WIDTH)
    if strip is None:
        print("no window on the screen yet")
        sys.exit(2)
    x0, y0, colour = strip
    failures = []
    # The strip runs to the client area's bottom; beside and below it lies the compositor's frame.
    bottom = y0
    while bottom + 1 < height and pixel(x0 + CLIENT_WIDTH // 2, bottom + 1) == colour:
        bottom += 1
    top = bottom - CLIENT_HEIGHT + 1
    if top < 1:
        failures.append("the client area reaches the screen's top: no frame above it")
    elif pixel(x0 + CLIENT_WIDTH // 2, top - 1) == colour:
        failures.append("the window's colour goes on above the client area: a frame of its own")
    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        sys.exit(1)
    print(f"the client area at ({x0}, {top}), {CLIENT_WIDTH} x {CLIENT_HEIGHT}, in the compositor's "
          "frame, with no frame of the window's own")
    sys.exit(0)

found = find_frame()
if found is None:
    print("no window frame on the screen yet")
    sys.exit(2)
x0, y0, frame = found
failures = []

left_border = 0
while y0 + left_border < height and pixel(x0, y0 + left_border) == frame:
    left_border += 1
if left_border != HEIGHT:
    failures.append(f"the window's frame is {left_border} pixels high, not {HEIGHT}")

# Columns of the title bar that hold ink, in runs: each run is one glyph.
rows = range(y0 + 3, y0 + TITLE_BAR - 3)


def glyphs(first, last):
    runs = []
    for x in range(first, last):
        if any(ink(x, y, frame) for y in rows):
            if runs and runs[-1][1] >= x - 2:
                runs[-1][1] = x
            else:
                runs.append([x, x])
    return runs


buttons = glyphs(x0 + WIDTH - 120, x0 + WIDTH - 3)
if len(buttons) != 2:
    failures.append(f"the title bar's right end holds {len(buttons)} buttons, not 2 "
                    f"(minimise and close): at columns {buttons}")
if not glyphs(x0 + 300, x0 + WIDTH - 300):
    failures.append("the title bar shows no caption")
red = any(pixel(x, y)[0] > 180 and pixel(x, y)[1] < 100 and pixel(x, y)[2] < 100
          for x in range(x0 + 3, x0 + 40) for y in rows)
if not red:
    failures.append("the title bar shows no red icon at its left")

for failure in failures:
    print("FAIL: " + failure)
if failures:
    sys.exit(1)
print(f"the window at ({x0}, {y0}), {WIDTH} x {HEIGHT} with its frame; "
      f"its title bar holds its caption, its icon and two buttons")
