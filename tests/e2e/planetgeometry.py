"""Where the widget paints its planet, shared by the end-to-end tests and the benchmark.

The picture fills a 570-pixel square whose corner is at (15, 27) of the widget's window, and
the zoom scales both; the window's position is its top-left corner as the settings store it.
"""

import math

PICTURE_SIDE = 570
PICTURE_OFFSET = (15, 27)


def painted_rect(left, top, zoom):
    """(x, y, side) of the planet's square on screen, in pixels."""
    return (left + PICTURE_OFFSET[0] * zoom, top + PICTURE_OFFSET[1] * zoom, PICTURE_SIDE * zoom)


def centre(left, top, zoom):
    """The planet's middle on screen, rounded to a pixel."""
    x, y, side = painted_rect(left, top, zoom)
    return round(x + side / 2), round(y + side / 2)


def content_rect(zoom):
    """(x, y, width, height) of the part of the widget's 1200-pixel frame that its native
    window covers: the whole pixels that hold the planet's square, as the program aligns them."""
    x, y, side = painted_rect(0, 0, zoom)
    left, top = math.floor(x), math.floor(y)
    return left, top, math.ceil(x + side) - left, math.ceil(y + side) - top


def zoom_and_frame(native_x, native_y, width, height):
    """The zoom and the widget's position as the settings keep it, from its native window's
    geometry: the window's size tells the zoom (whole percents), and so how far into the frame
    it starts."""
    for percent in range(5, 121):
        left, top, w, h = content_rect(percent / 100)
        if (w, h) == (width, height):
            return percent / 100, (native_x - left, native_y - top)
    raise ValueError(f"no zoom gives a window of {width} x {height}")


def frame_position(native_x, native_y, width, height):
    return zoom_and_frame(native_x, native_y, width, height)[1]


def picture_origin(left, top, zoom):
    """The screen pixel where the picture's top-left corner lands (halves round up, as Qt does)."""
    x, y, _ = painted_rect(left, top, zoom)
    return math.floor(x + 0.5), math.floor(y + 0.5)
