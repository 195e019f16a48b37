#!/usr/bin/env python3
"""Draws the window's icon (32x32, 256 colours) and the pointing-hand cursor (32x32, monochrome,
hot spot at the fingertip) and writes them as .ico and .cur files beside this script."""
import struct
from pathlib import Path

HERE = Path(__file__).resolve().parent


def bitmap_header(width, height, bits, colours):
    # Icon and cursor bitmaps are stored bottom-up with twice their height: image, then mask.
    return struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, bits, 0, 0, 0, 0, colours, 0)


def and_mask(opaque):
    rows = []
    for y in reversed(range(32)):
        bits = 0
        for x in range(32):
            if not opaque(x, y):
                bits |= 1 << (31 - x)
        rows.append(struct.pack('>I', bits))
    return b''.join(rows)


def icon():
    palette = [(0, 0, 0), (255, 255, 255), (200, 0, 0), (128, 128, 128)] + [(0, 0, 0)] * 252
    pdf = ['###  ###  ####',
           '#  # #  # #   ',
           '###  #  # ### ',
           '#    #  # #   ',
           '#    ###  #   ']

    def colour(x, y):
        if not (5 <= x <= 26 and 1 <= y <= 30):
            return None
        if x in (5, 26) or y in (1, 30) or (x >= 20 and y <= 7 and x - 20 >= y - 1):
            return 0  # the outline and the folded corner
        if 3 <= x - 6 < 3 + len(pdf[0]) * 1 and 13 <= y < 18:
            cell = pdf[y - 13][x - 9] if 0 <= x - 9 < len(pdf[0]) else ' '
            return 2 if cell == '#' else 1
        if 8 <= x <= 23 and y in (21, 23, 25, 27):
            return 3  # lines of text
        return 1

    pixels = b''.join(bytes(colour(x, y) or 0 for x in range(32)) for y in reversed(range(32)))
    image = (bitmap_header(32, 32, 8, 256) + b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in palette)
             + pixels + and_mask(lambda x, y: colour(x, y) is not None))
    entry = struct.pack('<BBBBHHII', 32, 32, 0, 0, 1, 8, len(image), 6 + 16)
    (HERE / 'brevund-txt2pdf.ico').write_bytes(struct.pack('<HHH', 0, 1, 1) + entry + image)


def cursor():
    # A hand pointing up: the finger from column 5 to 7, its tip in the top row.
    hand = [
        '.....###........', '....#...#.......', '....#...#.......', '....#...#.......',
        '....#...#.......', '....#...###.....', '....#...#..###..', '....#...#..#..##',
        '.###....#..#..#.#', '#..#.............#', '#...............#', '.#..............#',
        '..#.............#', '...#...........#.', '....#..........#.', '.....#........#..',
        '......##########.',
    ]

    def at(x, y):
        return y < len(hand) and x < len(hand[y]) and hand[y][x]

    def inside(x, y):
        row = hand[y] if y < len(hand) else ''
        marks = [i for i, c in enumerate(row) if c == '#']
        return bool(marks) and marks[0] <= x <= marks[-1]

    xor_rows, and_rows = [], []
    for y in reversed(range(32)):
        white = 0
        for x in range(32):
            if inside(x, y) and at(x, y) != '#':
                white |= 1 << (31 - x)
        xor_rows.append(struct.pack('>I', white))
    image = (bitmap_header(32, 32, 1, 2) + struct.pack('BBBBBBBB', 0, 0, 0, 0, 255, 255, 255, 0)
             + b''.join(xor_rows) + and_mask(inside))
    entry = struct.pack('<BBBBHHII', 32, 32, 2, 0, 6, 0, len(image), 6 + 16)  # hot spot (6, 0)
    (HERE / 'pointinghand.cur').write_bytes(struct.pack('<HHH', 0, 2, 1) + entry + image)


icon()
cursor()
