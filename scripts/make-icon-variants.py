#!/usr/bin/env python3
"""Writes the highlighted (-active) and greyed (-disabled) look of every
button icon in res/icons from its normal look, so the three stay in step,
and the resource list res/icons/icons.qrc of every picture there.
Run it after adding or changing an icon and commit the generated files."""
import pathlib
import re
import sys

ICONS = pathlib.Path(__file__).resolve().parent.parent / "res" / "icons"

# Button icons only; the single-look pictures (application icon, knob,
# splash, calibration picture, backgrounds) have no variants.
SINGLE_LOOK = {"pexa", "knob", "splash", "calibration", "top-bar", "tools-bar", "panel"}

# Highlighted: the tile turns white with an accent rim and the accent
# gets brighter, so a hovered button stands out without changing shape.
ACTIVE = {
    "ECF0EF": "FFFFFF",
    "B9CBC7": "0E726C",
    "0E726C": "10968D",
    "3E9E96": "35B5AB",
    "8FD0C8": "9EE0D7",
    "CFE9E5": "DDF3F0",
    "E0823D": "F08A3A",
}

COLOUR = re.compile(r"#([0-9A-Fa-f]{6})")


def greyed(hex_colour: str) -> str:
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (0, 2, 4))
    luma = 0.299 * r + 0.587 * g + 0.114 * b
    # Washed out towards the window's light grey, keeping shapes readable.
    grey = round(luma + (232 - luma) * 0.55)
    return f"{grey:02X}" * 3


def recolour(text: str, mapping) -> str:
    return COLOUR.sub(lambda m: "#" + mapping(m.group(1).upper()), text)


def main() -> int:
    for normal in sorted(ICONS.glob("*.svg")):
        name = normal.stem
        if name in SINGLE_LOOK or name.endswith(("-active", "-disabled")):
            continue
        text = normal.read_text()
        unknown = {c.upper() for c in COLOUR.findall(text)} - ACTIVE.keys() - {"FFFFFF"}
        if unknown:
            print(f"{normal.name}: colours without a highlighted look: {sorted(unknown)}",
                  file=sys.stderr)
            return 1
        (ICONS / f"{name}-active.svg").write_text(
            recolour(text, lambda c: ACTIVE.get(c, c)))
        (ICONS / f"{name}-disabled.svg").write_text(recolour(text, greyed))
    files = "".join(f"    <file>{svg.name}</file>\n" for svg in sorted(ICONS.glob("*.svg")))
    (ICONS / "icons.qrc").write_text(
        f'<RCC>\n  <qresource prefix="/icons">\n{files}  </qresource>\n</RCC>\n')
    return 0


if __name__ == "__main__":
    sys.exit(main())
