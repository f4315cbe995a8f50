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


def picture_origin(left, top, zoom):
    """The screen pixel where the picture's top-left corner lands (halves round up, as Qt does)."""
    x, y, _ = painted_rect(left, top, zoom)
    return math.floor(x + 0.5), math.floor(y + 0.5)
