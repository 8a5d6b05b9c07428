"""The calendar through the real door and a terminal emulator: the tiles of
every kind of day, the side panel, the notes, month shifts within their
limits, and Enter on each kind of day, down to playing a make-up board from
the calendar to its results and back."""
import datetime
import struct
import unittest

from doorharness import Door, EMULATOR, ENTER, ESC, LEFT, RIGHT, UP, DOWN
from doorvisit import REC, records, to_home
from test_board import play_out

NAMES = ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"]
ANSI = [0, 4, 2, 6, 1, 5, 3, 7]
PGUP, PGDN = b"\x1b[5~", b"\x1b[6~"
LMARK, RMARK, DOT = "\u00ab", "\u00bb", "\u00b7"
# How long the door must stay quiet before a screen counts as drawn: longer
# under an emulator, where the answer to a key takes its time to start.
QUIET = 0.6 if EMULATOR else 0.15


def colours(attr):
    return NAMES[ANSI[attr & 7]], NAMES[ANSI[(attr >> 4) & 7]], bool(attr & 8)


def tile_pos(key):
    """Column and row of a day's tile: weeks start on Sunday, 8 columns and 3 rows apart."""
    d = datetime.date(key // 10000, key // 100 % 100, key % 100)
    first = d.replace(day=1)
    cell = (first.isoweekday() % 7) + d.day - 1
    return cell % 7 * 8 + 3, cell // 7 * 3 + 4


def rec(name, date, score, played=None, status=1, lines=0):
    nm = name.encode("cp437")
    return REC.pack(165, status, date, played or date, score, lines, 20, 0, 0, 1, 0, 60,
                    bytes([len(nm)]) + nm.ljust(30, b"\0"), bytes(9))


class CalendarTest(unittest.TestCase):
    def open(self, today, ini, recs=(), key="c"):
        door = Door()
        self.addCleanup(door.close)
        with open(door.file("tumbrix.ini"), "w") as f:
            f.write("BoardSeed=424242\nPiecesPerDay=20\n" + ini)
        with open(door.file("tumbrix.dat"), "wb") as f:
            f.write(b"".join(recs))
        d = door.start_socket(["-T%d" % today])
        to_home(d)
        d.send(key)
        if key == "p":
            d.wait_for("ALREADY PLAYED")
            d.send("y")
        d.wait_for("CALENDAR")
        d.settle(max(0.2, QUIET))
        return d

    def tile(self, d, key):
        x, y = tile_pos(key)
        return d.row(y)[x - 1:x + 6], d.row(y + 1)[x - 1:x + 6]

    def tile_look(self, d, key):
        x, y = tile_pos(key)
        c = d.cell(x + 1, y + 1)
        return c.fg, c.bg, c.bold

    def panel(self, d, y):
        return d.row(y)[60:79].rstrip()

    def key(self, d, k, expect=None):
        d.send(k)
        if expect:
            d.wait_for(expect)
        d.settle(QUIET)

    def note(self, d):
        return d.row(23).strip()


class ThisMonth(CalendarTest):
    """Saturday Oct 24, 2026: make-ups back to the 17th, play-ahead open from the 22nd."""
    TODAY = 20261024
    INI = "StartDate=20260905\nMakeupDays=7\nPlayAheadDay=22\n"
    RECS = [rec("Tester", 20261005, 1234), rec("Zed", 20261005, 800),
            rec("Tester", 20261006, 500), rec("Zed", 20261006, 900),
            rec("Zed", 20261010, 700),
            rec("Tester", 20261020, 300),
            rec("Tester", 20261028, 4321, played=20261024), rec("Zed", 20261028, 9000, played=20261023)]

    def setUp(self):
        self.d = self.open(self.TODAY, self.INI, self.RECS)

    def test_tiles_of_every_kind(self):
        d = self.d
        self.assertIn("CALENDAR", d.row(1))
        self.assertEqual(d.row(2).strip(), LMARK + "  October 2026")
        self.assertEqual(d.row(3)[2:58].split(), ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"])
        cases = [  # day, first row, second row, attribute
            (20261005, "  5  * ", " 1,234 ", 47),   # played and leads it
            (20261006, "  6    ", "   500 ", 47),   # played, somebody beat it
            (20261024, " 24    ", " PLAY! ", 63),   # today
            (20261019, " 19    ", "MAKE-UP", 110),  # open for make-up
            (20261020, " 20  * ", "   300 ", 47),   # played, alone on it
            (20261025, " 25    ", " AHEAD ", 95),   # open ahead
            (20261028, " 28    ", " 4,321 ", 47),   # banked: a score, never a star
            (20261016, " 16    ", " missed", 8),    # closed
        ]
        for day, first, second, attr in cases:
            with self.subTest(day=day):
                self.assertEqual(self.tile(d, day), (first, second))
                self.assertEqual(self.tile_look(d, day), colours(attr))
        x, y = tile_pos(20261005)
        self.assertEqual((d.cell(x + 5, y).data, d.cell(x + 5, y).fg), ("*", "brown"))
        self.assertTrue(d.cell(x + 5, y).bold)  # yellow on the tile's green
        self.assertEqual(d.cell(x + 5, y).bg, "green")
        # The selection marks beside today's tile.
        x, y = tile_pos(self.TODAY)
        self.assertEqual((d.row(y)[x - 2], d.row(y)[x + 6]), (RMARK, LMARK))

    def test_side_panel_and_month_part(self):
        d = self.d
        want = {3: "SELECTED DAY", 4: "Sat Oct 24, 2026", 6: "Ready to play", 7: "", 8: "",
                10: "YOUR OCT", 11: "Played  3 of 24", 12: "Points  2,034", 13: "Rank    #2 of 2",
                14: "Wins    2", 15: "Ahead   1 banked", 16: "KEY", 17: "     Played", 18: "     Today",
                19: "     Make-up open", 20: " " + DOT * 2 + "  Missed / later", 21: "  *  You lead it",
                22: "     Play ahead"}
        for y, text in want.items():
            with self.subTest(row=y):
                self.assertEqual(self.panel(d, y), text)
        self.assertTrue(self.panel(d, 5).endswith(" board"))
        self.assertIn("ENTER Play / View", d.row(24))

    def test_moves_notes_and_enter_on_each_kind_of_day(self):
        d = self.d
        # A sealed play-ahead day: the caller's score, sealed; nobody's score on top.
        self.key(d, RIGHT * 4)
        self.assertEqual(self.panel(d, 4), "Wed Oct 28, 2026")
        self.assertEqual(self.panel(d, 6), "You: 4,321")
        self.assertEqual(self.panel(d, 7), "Sealed until then")
        self.key(d, ENTER, "Banked:")
        self.assertEqual(self.note(d), "Banked: 4,321.  It joins the scoreboards on Oct 28.")
        self.assertEqual(d.cell(30, 23).fg, "magenta")
        # Moving within the month clears the note and keeps the month part.
        self.key(d, RIGHT)
        self.assertEqual(self.note(d), "")
        self.assertEqual(self.panel(d, 11), "Played  3 of 24")
        self.assertEqual(self.panel(d, 6), "Open to play ahead")
        # Right on the last day changes nothing; Down from the last week goes no further.
        self.key(d, RIGHT * 3 + DOWN)
        self.assertEqual(self.panel(d, 4), "Sat Oct 31, 2026")
        self.key(d, b"t")
        self.assertEqual(self.panel(d, 4), "Sat Oct 24, 2026")
        self.key(d, DOWN)
        self.assertEqual(self.panel(d, 4), "Sat Oct 31, 2026")

        # Closed days: said to have nobody only when nobody played them.
        cases = [(20261010, "That day is closed.", "Top: 700"),
                 (20261011, "That day is closed, and nobody played it.", ""),
                 (20261016, "That day is closed, and nobody played it.", "")]
        for day, text, top in cases:
            with self.subTest(day=day):
                self.key(d, b"t" + LEFT * (self.TODAY - day))
                self.assertEqual(self.panel(d, 6), "Missed - closed")
                self.assertEqual(self.panel(d, 7), top)
                self.key(d, ENTER, "That day is closed")
                self.assertEqual(self.note(d), text)

        # Today and a day open ahead go to their briefing; Escape there comes back.
        for keys, day in ((b"t", "Sat Oct 24, 2026"), (b"t" + RIGHT * 2, "Mon Oct 26, 2026")):
            with self.subTest(day=day):
                self.key(d, keys + ENTER, "ENTER  drop in")
                self.assertTrue(any(day in r for r in d.screen.display[:4]), d.dump())
                self.key(d, ESC, "CALENDAR")
                self.assertEqual(self.panel(d, 4), day)
        self.assertEqual(len(records(d)), len(self.RECS))  # a briefing left plays nothing

        # A played day opens its board, and the calendar comes back.
        self.key(d, b"t" + UP * 2 + LEFT * 5)
        self.assertEqual(self.panel(d, 4), "Mon Oct 5, 2026")
        self.assertEqual((self.panel(d, 6), self.panel(d, 7), self.panel(d, 8)),
                         ("You: 1,234", "Top: 1,234", " Tester"))
        self.key(d, ENTER, "SCOREBOARDS")
        self.assertIn("Mon Oct 5, 2026", d.row(4))  # that day's board, the caller's row first
        self.assertTrue(any(r.startswith("   1  Tester") for r in d.screen.display), d.dump())
        self.key(d, ESC, "CALENDAR")
        self.assertEqual(self.panel(d, 4), "Mon Oct 5, 2026")

    def test_month_shifts_within_limits(self):
        d = self.d
        self.key(d, PGUP, "September 2026")
        self.assertEqual(d.row(2).strip(), "September 2026  " + RMARK)
        self.assertEqual(self.panel(d, 4), "Thu Sep 24, 2026")
        self.assertEqual(self.panel(d, 10), "YOUR SEP")
        self.assertEqual(self.panel(d, 11), "Played  0 of 26")
        self.assertEqual(self.panel(d, 12), "Points  -")
        self.assertEqual(self.panel(d, 15), "")
        self.assertEqual(self.tile(d, 20260904), ("  4    ", " " * 7))
        self.assertEqual(self.tile_look(d, 20260904), colours(8))
        self.assertEqual(self.tile(d, 20260905)[1], " missed")
        # No month before the start's: PgUp goes to its first day and stops.
        for k in (PGUP, b",", b"[", LEFT):
            self.key(d, k)
            self.assertEqual(self.panel(d, 4), "Tue Sep 1, 2026")
        self.assertEqual(self.panel(d, 6), "Before the start")
        self.assertEqual(self.panel(d, 5), "")
        self.key(d, ENTER, "before")
        self.assertEqual(self.note(d), "That is before Tumbrix started here.")
        # Forward to October and no further.
        self.key(d, b".", "October 2026")
        self.assertEqual(self.panel(d, 4), "Thu Oct 1, 2026")
        self.assertEqual(self.note(d), "")
        self.key(d, PGDN + b">" + b"]")
        self.assertEqual(self.panel(d, 4), "Sat Oct 31, 2026")
        self.assertIn("October 2026", d.row(2))

    def test_make_up_played_from_the_calendar_to_its_results_and_back(self):
        d = self.d
        self.key(d, LEFT * 5)
        self.assertEqual(self.tile(d, 20261019)[1], "MAKE-UP")
        self.key(d, ENTER, "ENTER  drop in")
        self.assertIn("Mon Oct 19, 2026", d.row(1) + d.row(2) + d.row(3) + d.row(4))
        d.send(ENTER)
        d.wait_for("GO!")
        play_out(d)
        d.wait_for("Press any key")
        d.settle(0.6)
        self.key(d, b" ", "CALENDAR")
        mine = [r for r in records(d) if r["name"] == "Tester" and r["date"] == 20261019]
        self.assertEqual(len(mine), 1)
        self.assertEqual(mine[0]["played"], self.TODAY)
        score = "{:,}".format(mine[0]["score"])
        self.assertEqual(self.tile(d, 20261019)[1], score.rjust(6) + " ")
        self.assertEqual(self.tile_look(d, 20261019), colours(47))
        self.assertEqual(self.panel(d, 4), "Mon Oct 19, 2026")
        self.assertEqual(self.panel(d, 6), "You: " + score)
        self.assertEqual(self.panel(d, 11), "Played  4 of 24")
        self.key(d, ESC, "Play Today's Board")


class AheadPending(CalendarTest):
    """Tuesday Oct 13, 2026: play-ahead opens on the 22nd; the BBS started this month."""

    def test_later_days_before_play_ahead_opens(self):
        d = self.open(20261013, "StartDate=20261001\n")
        self.assertEqual(d.row(2).strip(), "October 2026")  # no arrows: one month only
        self.assertEqual(self.tile(d, 20261025), (" 25    ", "  %s %s %s" % (DOT, DOT, DOT)))
        self.assertEqual(self.tile(d, 20261012)[1], "MAKE-UP")
        self.key(d, RIGHT * 12)
        self.assertEqual(self.panel(d, 4), "Sun Oct 25, 2026")
        self.assertEqual(self.panel(d, 6), "Ahead from the 22nd")
        self.key(d, ENTER, "opens")
        self.assertEqual(self.note(d), "The rest of October opens for play-ahead on the 22nd.")
        self.assertEqual(self.panel(d, 22), "     Play ahead")
        for k in (PGUP, PGDN):
            self.key(d, k)
        self.assertEqual(self.panel(d, 4), "Sat Oct 31, 2026")

    def test_no_play_ahead_line_when_play_ahead_is_off(self):
        d = self.open(20261013, "StartDate=20261001\nPlayAheadDay=0\n")
        self.assertEqual(self.panel(d, 21), "  *  You lead it")
        self.assertEqual(self.panel(d, 22), "")
        self.assertEqual(self.tile(d, 20261025)[1], "  %s %s %s" % (DOT, DOT, DOT))
        self.key(d, RIGHT * 12 + ENTER, "dealt")
        self.assertEqual(self.note(d), "That board has not been dealt yet.")
        self.assertEqual(self.panel(d, 6), "Not dealt yet")


class FromThePlayItem(CalendarTest):
    def test_today_played_opens_on_the_latest_make_up(self):
        recs = ThisMonth.RECS + [rec("Tester", 20261024, 10)]
        d = self.open(20261024, ThisMonth.INI, recs, key="p")
        self.assertEqual(self.panel(d, 4), "Fri Oct 23, 2026")
        self.assertEqual(self.panel(d, 6), "Open for make-up")
        self.assertEqual(self.tile(d, 20261024)[1], "    10 ")


class League(CalendarTest):
    """A BBS in a league since Oct 1: the panel speaks for the league."""
    INI = ("StartDate=20261001\nInterBBS=1\nLeagueServer=127.0.0.1:1\nBBSName=Here BBS\nLeagueName=Test\n"
           "LeagueID=7\nLeagueBBS=3\nLeagueFrom=20261001\nLeagueSeed=99\n")

    def test_league_panel(self):
        d = self.open(20261013, self.INI, [rec("Tester", 20261005, 500), rec("Zed", 20261005, 900)])
        self.assertEqual(self.panel(d, 10), "YOUR OCT %s LEAGUE" % DOT)
        self.key(d, LEFT * 8)
        self.assertEqual([self.panel(d, y) for y in (4, 6, 7, 8, 9)],
                         ["Mon Oct 5, 2026", "You: 500", "Top: 900", " Zed", " Here BBS"])


if __name__ == "__main__":
    unittest.main()
