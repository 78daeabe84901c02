#!/usr/bin/env python3
"""Draws the program icon (a watchdog's pulse line on a shield) at 16, 32 and 48 pixels
and writes app/res/stvx.ico. Run again only to change the icon; the .ico is committed."""
import math
import struct
import sys


def inside_shield(x, y):
    # Unit square coordinates, y downwards: a shield with straight top and a pointed base.
    if y < 0.08 or y > 0.95 or x < 0.1 or x > 0.9:
        return False
    if y < 0.55:
        return True
    half = 0.4 * math.sqrt(max(0.0, 1 - ((y - 0.55) / 0.4) ** 2))
    return abs(x - 0.5) <= half


PULSE = [(0.12, 0.52), (0.35, 0.52), (0.43, 0.3), (0.53, 0.75), (0.61, 0.45), (0.66, 0.52), (0.88, 0.52)]


def near_pulse(x, y, width):
    for (x1, y1), (x2, y2) in zip(PULSE, PULSE[1:]):
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        if math.hypot(x - (x1 + t * dx), y - (y1 + t * dy)) <= width:
            return True
    return False


def pixel(size, px, py):
    samples = 4
    cover = pulse = 0
    for sy in range(samples):
        for sx in range(samples):
            x = (px + (sx + 0.5) / samples) / size
            y = (py + (sy + 0.5) / samples) / size
            if inside_shield(x, y):
                cover += 1
                if near_pulse(x, y, max(0.045, 1.2 / size)):
                    pulse += 1
    n = samples * samples
    alpha = round(255 * cover / n)
    if cover == 0:
        return (0, 0, 0, 0)
    mix = pulse / cover
    base = (40, 90, 160)      # blue shield
    line = (120, 255, 120)    # green pulse
    r, g, b = (round(base[i] * (1 - mix) + line[i] * mix) for i in range(3))
    return (b, g, r, alpha)


def image(size):
    rows = []
    for py in reversed(range(size)):  # DIBs are stored bottom-up
        rows.append(b"".join(bytes(pixel(size, px, py)) for px in range(size)))
    xor = b"".join(rows)
    mask_row = ((size + 31) // 32) * 4
    and_mask = bytes(mask_row * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    return header + xor + and_mask


def main(path):
    sizes = [16, 32, 48]
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app/res/stvx.ico")
