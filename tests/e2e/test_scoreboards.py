"""The scoreboards as a caller sees them: opened from the menu, the tab
strip, paging with its footnote, the caller's own row, and days and months
stepped within their limits."""
import struct
import unittest

from doorharness import ESC, LEFT, RIGHT
from doorvisit import TEST_DATE, TODAY_LONG, HOME, new_door, to_home

PGDN, END, HOME_KEY = b"\x1b[6~", b"\x1b[F", b"\x1b[H"
REC = struct.Struct("<BBiiiHHBBBBH31s9s")


def rec(name, date, score, played=0, status=1):
    raw = name.encode("cp437")
    return REC.pack(165, status, date, played or date, score, score // 100, 20, 0, 0, 1, 0, 100,
                    bytes([len(raw)]) + raw.ljust(30, b"\0"), b"\0" * 9)


class Scoreboards(unittest.TestCase):
    def setUp(self):
        self.door = new_door()
        self.addCleanup(self.door.close)
        # 30 players on Oct 12, the caller (Tester) 20th; one on Oct 1, the
        # first day; a score played ahead for Oct 20 stays sealed.
        plays = [rec("Tester" if i == 19 else "Player %02d" % i, 20261012, 10000 - i * 10) for i in range(30)]
        plays += [rec("Early Bird", 20261001, 777), rec("Sneaky", 20261020, 99999, played=20261013)]
        with open(self.door.file("tumbrix.dat"), "wb") as f:
            f.write(b"".join(plays))

    def key(self, k, quiet=0.15):
        self.door.send(k)
        self.door.settle(quiet)

    def assertRow(self, y, text):
        self.assertIn(text, self.door.row(y), "row %d:\n%s" % (y, self.door.dump()))

    def test_browse_the_boards(self):
        d = self.door.start_socket([TEST_DATE])
        to_home(d)
        d.send("s")
        d.wait_for("SCOREBOARDS")
        d.settle(0.2)
        # Title bar, the tab strip with the day board on, no league line.
        self.assertRow(1, "Tumbrix")
        self.assertRow(1, "Tester")
        self.assertEqual(d.row(2)[1:79], " 1 Day   2 Winners   3 Month   4 Champs   5 All-Time   6 Top Days   7 Records ")
        self.assertEqual(d.cell(2, 2).bg, "cyan")
        self.assertNotEqual(d.cell(10, 2).bg, "cyan")
        self.assertEqual(d.row(3).strip(), "")
        self.assertRow(4, TODAY_LONG)
        self.assertRow(5, "0 players, today's board")
        self.assertRow(8, "Nobody has played this board.")
        self.assertRow(24, "Left/Right Switch board  Up/Down Scroll  , . Earlier/Later day  ESC Back")

        # The day before: 30 players, the caller's row off the first page.
        self.key(",")
        self.assertRow(4, "Mon Oct 12, 2026")
        self.assertRow(5, "30 players, open for make-ups until Nov 11")
        self.assertRow(6, "Player")
        self.assertRow(8, "  1  Player 00")
        self.assertRow(22, "Showing 1-14 of 30.  Up/Down and PgUp/PgDn scroll.  You are #20.")
        self.key(PGDN)
        self.assertRow(22, "Showing 15-28 of 30.  Up/Down and PgUp/PgDn scroll.")
        self.assertNotIn("You are", d.row(22))
        self.assertRow(13, " 20  Tester")
        self.assertEqual(d.cell(10, 13).bg, "blue")  # the caller's own row
        self.assertNotEqual(d.cell(10, 12).bg, "blue")
        self.key(PGDN)
        self.assertRow(22, "Showing 17-30 of 30.")
        self.assertRow(21, " 30  Player 29")
        self.key(HOME_KEY)
        self.assertRow(8, "  1  Player 00")

        # Back to the first day, and no further; forward to today, no further.
        for _ in range(14):
            d.send(",")
        d.settle(0.3)
        self.assertRow(4, "Thu Oct 1, 2026")
        self.assertRow(8, "Early Bird")
        for _ in range(16):
            d.send(".")
        d.settle(0.3)
        self.assertRow(4, TODAY_LONG)

        # Winners of the month; months stay within October.
        self.key(RIGHT)
        self.assertEqual(d.cell(10, 2).bg, "cyan")
        self.assertRow(4, "Daily winners")
        self.assertRow(4, "October 2026")
        self.assertRow(8, "Tue Oct 13")
        self.assertRow(9, "Mon Oct 12")
        self.assertRow(9, "Player 00")
        self.assertRow(24, ", . Earlier/Later month")
        self.key(",")
        self.assertRow(4, "October 2026")
        self.key(".")
        self.assertRow(4, "October 2026")

        # The month's standings and its champion.
        self.key("3")
        self.assertRow(4, "Monthly standings")
        self.assertRow(5, "31 players, ranked by total points for the month")
        self.assertRow(22, "You are #20.")
        self.key("4")
        self.assertRow(4, "Monthly champions")
        self.assertRow(8, "October 2026   Player 00")
        self.assertRow(8, "leading")

        # Top days: the sealed score is nowhere.
        self.key("6")
        self.assertRow(4, "Highest single days")
        self.assertRow(8, "Player 00")
        self.assertNotIn("Sneaky", "\n".join(d.screen.display))
        self.assertRow(24, "1-7 Jump to board")

        # The records board has no column heads: rows start on row 6.
        self.key(RIGHT)
        self.assertEqual(d.cell(70, 2).bg, "cyan")
        self.assertNotIn("\u2500" * 10, d.row(7))

        # All-time standings, with the caller's place named below.
        self.key(LEFT + LEFT)
        self.assertRow(4, "All-time standings")
        self.assertRow(22, "Showing 1-14 of 31.  Up/Down and PgUp/PgDn scroll.  You are #20.")
        self.key(END)
        self.assertRow(22, "Showing 18-31 of 31.")

        # B and L do nothing without a league; ESC leaves.
        self.key("b")
        self.assertRow(4, "All-time standings")
        self.key(ESC)
        d.wait_for(HOME)
        d.send("q")
        self.assertEqual(d.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
