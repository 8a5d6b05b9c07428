"""The play screen as a caller sees it.

playscreen_child plays scripted boards through the engine and the real play
screen on a fake line and records every send; here the sends go through a
real terminal emulator (pyte), and the screen's rows and colours are
compared with the board's layout, and the well with what the engine holds,
at every locked piece.

Run with /usr/bin/python3 (only Debian's python sees python3-pyte).
Environment: TX_BIN_DIR (where the programs are built), TX_EMULATOR (a
command prefix such as "qemu-arm -L /usr/arm-linux-gnueabihf", empty natively).
"""
import os
import shlex
import struct
import subprocess
import tempfile
import unittest

import pyte

BIN_DIR = os.environ.get("TX_BIN_DIR", "")
EMULATOR = shlex.split(os.environ.get("TX_EMULATOR", ""))

# PC colour number to the ANSI colour the door sends, and pyte's name for it.
ANSI = [0, 4, 2, 6, 1, 5, 3, 7]
NAMES = ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"]
CELLATTR = [0, 0x3B, 0x6E, 0x5D, 0x2A, 0x4C, 0x19, 0x7F, 0x07]

FULL, HALF, MED, LIGHT, DOT, DARK, MARK = "\u2588", "\u258c", "\u2592", "\u2591", "\u00b7", "\u2593", "\u25a0"


def colours(attr):
    """(foreground, background, bold) as pyte reports a cell drawn in a PC attribute."""
    return NAMES[ANSI[attr & 7]], NAMES[ANSI[(attr >> 4) & 7]], bool(attr & 8)


def cell_look(code):
    """The two characters and the attribute of a well cell code."""
    if code == 0:
        return DOT + " ", 8
    if 1 <= code <= 7:
        return FULL + HALF, CELLATTR[code]
    if code == 8:
        return MED + MED, CELLATTR[8]
    if 11 <= code <= 17:
        return LIGHT + LIGHT, CELLATTR[code - 10] & 0x0F
    if code == 100:
        return FULL + FULL, 15
    if code == 101:
        return MED + MED, 8
    return "  ", 7


def run_child(mode):
    """The child's records: a list of (type, payload)."""
    with tempfile.TemporaryDirectory(prefix="tx-play-") as d:
        path = os.path.join(d, "out.bin")
        exe = os.path.join(BIN_DIR, "playscreen_child")
        subprocess.run(EMULATOR + [exe, mode, path], check=True, timeout=300)
        with open(path, "rb") as f:
            data = f.read()
    records, i = [], 0
    while i < len(data):
        kind = chr(data[i])
        (n,) = struct.unpack_from("<I", data, i + 1)
        records.append((kind, data[i + 5:i + 5 + n]))
        i += 5 + n
    return records


class Caller:
    """An 80 x 24 terminal fed with the door's bytes."""

    def __init__(self):
        self.screen = pyte.Screen(80, 24)
        self.stream = pyte.Stream(self.screen)

    def feed(self, chunk):
        # The line doubles byte 255; the terminal sees it once.
        self.stream.feed(chunk.replace(b"\xff\xff", b"\xff").decode("cp437"))

    def text(self, x, y, n):
        """n characters from column x of row y, both counted from 1."""
        return "".join(self.screen.buffer[y - 1][x - 1 + i].data for i in range(n))

    def look(self, x, y):
        c = self.screen.buffer[y - 1][x - 1]
        return c.fg, c.bg, c.bold

    def row(self, y):
        return self.screen.display[y - 1]


class ScreenCase(unittest.TestCase):
    def assertLook(self, caller, x, y, n, attr, what):
        for i in range(n):
            self.assertEqual(caller.look(x + i, y), colours(attr), "%s: colour at column %d" % (what, x + i))


class PlayScreenTest(ScreenCase):
    def play(self, mode):
        """Feeds every send; checks the well at each check point. Returns the caller and the engine's numbers."""
        caller, info, checks, sends = Caller(), {}, 0, 0
        for kind, payload in run_child(mode):
            if kind == "S":
                caller.feed(payload)
                sends += 1
                self.on_send(caller, payload)
            elif kind == "W":
                self.check_well(caller, payload, "check point %d" % checks)
                checks += 1
            elif kind == "I":
                name, value = payload.decode().split("=")
                info[name] = int(value)
        info["checks"], info["sends"] = checks, sends
        return caller, info

    def on_send(self, caller, payload):
        pass

    def check_well(self, caller, codes, where):
        for r in range(20):
            for c in range(10):
                code = codes[r * 10 + c]
                chars, attr = cell_look(code)
                x, y = 31 + 2 * c, 3 + r
                got = caller.text(x, y, 2)
                self.assertEqual(got, chars, "%s: cell %d,%d (code %d)" % (where, r, c, code))
                for dx in (0, 1):
                    self.assertEqual(caller.look(x + dx, y), colours(attr),
                                     "%s: colour of cell %d,%d (code %d)" % (where, r, c, code))

    def test_first_screen_layout(self):
        caller, info = self.play("frame")
        self.assertEqual(info["checks"], 1)

        # Title bar: product left, day and board kind centred, player right; white on blue.
        centre = "Mon Jan 5, 2026  " + DOT + "  Classic"
        self.assertEqual(caller.text(2, 1, 7), "Tumbrix")
        self.assertEqual(caller.text((80 - len(centre)) // 2 + 1, 1, len(centre)), centre)
        self.assertEqual(caller.text(80 - len("Test Player"), 1, len("Test Player")), "Test Player")
        self.assertLook(caller, 1, 1, 80, 0x1F, "title bar")

        # Walls, floor.
        for y in range(3, 23):
            self.assertEqual(caller.text(29, y, 2), DARK * 2, "left wall row %d" % y)
            self.assertEqual(caller.text(51, y, 2), DARK * 2, "right wall row %d" % y)
            self.assertLook(caller, 29, y, 2, 8, "wall")
        self.assertEqual(caller.text(29, 23, 24), DARK * 24)
        self.assertEqual(caller.text(28, 23, 1), " ")
        self.assertEqual(caller.text(53, 23, 1), " ")

        # Boxes and their titles.
        self.assertEqual(caller.text(5, 3, 14), "\u250c\u2500 HOLD \u2500\u2500\u2500\u2500\u2500\u2510")
        self.assertLook(caller, 7, 3, 6, 0x0B, "HOLD title")
        self.assertLook(caller, 5, 3, 2, 3, "HOLD frame")
        self.assertEqual(caller.text(5, 6, 14), "\u2514" + "\u2500" * 12 + "\u2518")
        self.assertEqual(caller.text(56, 3, 14), "\u250c\u2500 NEXT \u2500\u2500\u2500\u2500\u2500\u2510")
        self.assertEqual(caller.text(56, 13, 14), "\u2514" + "\u2500" * 12 + "\u2518")
        for y in range(4, 13):
            self.assertEqual(caller.text(56, y, 1), "\u2502")
            self.assertEqual(caller.text(69, y, 1), "\u2502")

        # Labels and values of the left column.
        labels = {8: "SCORE", 11: "LINES", 14: "LEVEL", 17: "PIECES LEFT", 21: "RANK ON THIS BOARD"}
        for y, label in labels.items():
            self.assertEqual(caller.text(5, y, len(label)), label)
            self.assertLook(caller, 5, y, len(label), 3, label)
        values = {9: "0", 12: "0", 15: "1", 18: "50 of 50", 22: "#3 of 3"}
        for y, value in values.items():
            self.assertEqual(caller.text(5, y, 20), value.ljust(20), "value row %d" % y)
        self.assertLook(caller, 5, 9, 1, 0x0F, "score")
        self.assertLook(caller, 5, 22, 7, 0x0E, "rank")
        self.assertEqual(caller.text(5, 19, 20), MARK * 20)
        self.assertLook(caller, 5, 19, 20, 0x0A, "pieces bar")

        # Score to beat.
        self.assertEqual(caller.text(56, 15, 13), "SCORE TO BEAT")
        self.assertEqual(caller.text(56, 16, 23), "Ann Other".ljust(23))
        self.assertLook(caller, 56, 16, 9, 0x0F, "leader")
        self.assertEqual(caller.text(56, 17, 5), "5,000")
        self.assertLook(caller, 56, 17, 5, 0x0E, "leader's score")
        self.assertEqual(caller.text(56, 18, 12), "Far Away BBS")
        self.assertLook(caller, 56, 18, 12, 8, "leader's BBS")

        # Previews: nothing held; I, O, L next.
        self.assertEqual(caller.text(8, 4, 8), " " * 8)
        self.assertEqual(caller.text(59, 4, 8), (FULL + HALF) * 4)
        self.assertLook(caller, 59, 4, 8, 0x3B, "I preview")
        self.assertEqual(caller.text(59, 5, 8), " " * 8)
        self.assertEqual(caller.text(59, 7, 8), "  " + (FULL + HALF) * 2 + "  ")
        self.assertEqual(caller.text(59, 8, 8), "  " + (FULL + HALF) * 2 + "  ")
        self.assertLook(caller, 61, 7, 4, 0x6E, "O preview")
        self.assertEqual(caller.text(59, 10, 8), "     " + FULL + HALF + " ")
        self.assertEqual(caller.text(59, 11, 8), " " + (FULL + HALF) * 3 + " ")
        self.assertLook(caller, 60, 11, 6, 0x7F, "L preview")

        # Help bar on row 24, one column short of the edge.
        help_text = "Left/Right Move  Up Rotate  Down Soft  Space Drop  C Hold  P Pause  Q Quit"
        x = (79 - len(help_text)) // 2 + 1
        self.assertEqual(caller.text(x, 24, len(help_text)), help_text)
        self.assertLook(caller, 1, 24, 79, 0x17, "help bar")
        self.assertNotEqual(caller.look(80, 24), colours(0x17))

        # The T piece at the top with its ghost on the floor.
        self.assertEqual(caller.text(31 + 8, 3, 2), FULL + HALF)
        self.assertEqual(caller.text(31 + 8, 21, 2), LIGHT + LIGHT)

    def test_board_plays_to_its_end(self):
        caller, info = self.play("finish")
        self.assertEqual(info["state"], 1, "the greedy player finishes the board")
        self.assertEqual(info["placed"], info["count"])
        self.assertGreaterEqual(info["checks"], info["count"])
        self.assertEqual(caller.text(5, 18, 20), ("0 of %d" % info["count"]).ljust(20))
        self.assertEqual(caller.text(5, 9, 20), "{:,}".format(info["score"]).ljust(20))
        self.assertEqual(caller.text(5, 12, 20), str(info["lines"]).ljust(20))
        self.assertEqual(caller.text(5, 19, 20), DOT * 20)
        self.assertLook(caller, 5, 19, 20, 8, "empty pieces bar")

    def test_top_out_greys_the_stack(self):
        caller, info = self.play("topout")
        self.assertEqual(info["state"], 2)
        self.assertLess(info["placed"], info["count"])

    def test_pause_covers_the_well_and_resume_redraws_it(self):
        seen = []

        def on_send(caller, payload):
            if b"P A U S E D" in payload:
                seen.append(True)
                for y in list(range(3, 11)) + list(range(15, 23)):
                    self.assertEqual(caller.text(31, y, 20), LIGHT * 20, "cover row %d" % y)
                    self.assertLook(caller, 31, y, 20, 8, "cover row %d" % y)
                self.assertEqual(caller.text(31, 11, 20), " " * 20)
                self.assertEqual(caller.text(31, 12, 20), "    P A U S E D     ")
                self.assertLook(caller, 31, 12, 20, 0x0F, "pause title")
                self.assertEqual(caller.text(31, 13, 20), "    P to resume     ")
                self.assertLook(caller, 31, 13, 20, 7, "pause hint")
                self.assertEqual(caller.text(31, 14, 20), " " * 20)
                for y in (4, 7, 10):
                    self.assertEqual(caller.text(59, y, 8), " " * 8, "next preview hidden")

        self.on_send = on_send
        caller, info = self.play("pause")
        self.assertEqual(seen, [True])
        self.assertEqual(info["checks"], 2)
        self.assertEqual(info["state"], 0)


def slots(*names):
    """A key editor row's four cells as drawn, with the column between them."""
    return " ".join((" " + n).ljust(11) for n in names) + " "


class KeyEditorTest(ScreenCase):
    def test_binding_a_key_as_the_caller_sees_it(self):
        caller = Caller()
        for kind, payload in run_child("keys"):
            if kind == "S":
                caller.feed(payload)
        self.assertEqual(caller.text((80 - 9) // 2 + 1, 1, 9), "YOUR KEYS")
        self.assertEqual(caller.text(2, 1, 7), "Tumbrix")
        self.assertLook(caller, 1, 1, 80, 0x1F, "title bar")
        self.assertEqual(caller.row(6)[5:67].rstrip(),
                         "Action" + " " * 15 + "Key 1" + " " * 7 + "Key 2" + " " * 7 + "Key 3" + " " * 7 + "Key 4")
        self.assertLook(caller, 6, 6, 6, 0x0B, "heading")
        self.assertEqual(caller.text(6, 7, 66), "\u2500" * 66)
        # Move left is the cursor's action; W sits in its fourth slot under the cursor.
        self.assertEqual(caller.text(6, 8, 18), "Move left".ljust(18))
        self.assertLook(caller, 6, 8, 18, 0x0E, "cursor's action")
        self.assertEqual(caller.text(26, 8, 48), slots("Left", "A", "4", "W"))
        self.assertLook(caller, 26, 8, 11, 15, "bound slot")
        self.assertLook(caller, 62, 8, 11, 0x1F, "cursor's slot")
        # Rotate lost W: its second slot is empty now.
        self.assertEqual(caller.text(6, 10, 18), "Rotate".ljust(18))
        self.assertLook(caller, 6, 10, 18, 7, "other action")
        self.assertEqual(caller.text(26, 10, 48), slots("Up", "-", "X", "5"))
        self.assertLook(caller, 38, 10, 11, 8, "empty slot")
        note = 'W now does "Move left" and was removed from "Rotate".'
        self.assertEqual(caller.text(2, 20, 78), (" " * ((78 - len(note)) // 2) + note).ljust(78))
        self.assertLook(caller, 2 + (78 - len(note)) // 2, 20, len(note), 0x0E, "note")
        bar = "ENTER Set key   DEL Clear slot   R Reset all to defaults   ESC Save and go back"
        self.assertEqual(caller.text((79 - len(bar)) // 2 + 1, 24, len(bar)), bar)
        self.assertLook(caller, 1, 24, 79, 0x17, "help bar")


if __name__ == "__main__":
    unittest.main()
