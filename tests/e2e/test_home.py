"""The caller's first screens: the home screen, the briefing, leaving, and
a caller whose terminal has no ANSI."""
import os
import unittest

from doorharness import Door, ESC
from doorvisit import TEST_DATE, TODAY_LONG, HOME, new_door, to_home, to_briefing


class HomeScreen(unittest.TestCase):
    def setUp(self):
        self.door = new_door()
        self.addCleanup(self.door.close)

    def test_home_screen_and_good_bye(self):
        d = self.door.start_socket([TEST_DATE])
        to_home(d)
        # The logo's two words in blocks, the menu, both panels and the bar.
        self.assertIn("\u2588\u258c", d.row(2))
        self.assertIn("\u2588\u258c", d.row(12))
        for y, text in [(15, "P"), (15, "lay Today's Board"), (20, "uit to BBS"),
                        (14, "TODAY"), (14, "YOU"), (15, TODAY_LONG), (15, "not played"),
                        (18, "No scores yet."), (20, "Next board "), (20, "standard"),
                        (23, "Today's board is waiting for you."),
                        (24, "Tumbrix v2026.10.9.4 ("), (24, "Up/Down + ENTER, or press a letter")]:
            self.assertIn(text, d.row(y), "row %d:\n%s" % (y, d.dump()))
        self.assertIn("every day", d.row(13))
        # The first item is highlighted: white on blue.
        self.assertEqual(d.cell(33, 15).bg, "blue")

        # Down moves the highlight; Escape leaves at once with a good-bye.
        d.send(b"\x1b[B")
        d.settle(0.2)
        self.assertEqual(d.cell(33, 16).bg, "blue")
        self.assertNotEqual(d.cell(33, 15).bg, "blue")
        d.send(ESC)
        d.wait_for("Thanks for playing Tumbrix.")
        d.wait_for("A new board drops every midnight.")
        self.assertEqual(d.wait_exit(), 0)

    def test_telnet_commands_split_across_receives_press_no_key(self):
        # A window-size report cut after the width's high byte would read
        # the width 80 as "P"; WILL cut before its option, a space: either
        # would open the briefing of the caller's one try of the day.
        d = self.door.start_socket([TEST_DATE])
        to_home(d)
        for first, rest in [(b"\xff\xfa\x1f\x00", b"\x50\x00\x18\xff\xf0"), (b"\xff\xfb", b"\x20")]:
            d.send(first)
            d.settle(0.2)
            d.send(rest)
            d.settle(0.3)
            self.assertIn(HOME, d.dump(), "a telnet command pressed a key:\n%s" % d.dump())
            self.assertNotIn("TODAY'S BOARD", d.row(1))
        d.send("q")
        self.assertEqual(d.wait_exit(), 0)

    def test_briefing_of_todays_board(self):
        d = self.door.start_socket([TEST_DATE])
        to_briefing(d)
        self.assertIn("TODAY'S BOARD", d.row(1))
        self.assertIn("Tester", d.row(1))
        self.assertIn(TODAY_LONG, d.row(4))
        self.assertIn("20 pieces", d.row(5))
        self.assertIn("The well", d.row(8))
        self.assertIn("Nobody has played this one yet.", d.row(9))
        self.assertIn("Place all 20 for a", d.row(13))
        self.assertIn("The ghost shows where a piece will", d.row(17))
        self.assertIn("land.  G turns it off during play.", d.row(18))
        self.assertIn("Good luck, Tester.", d.row(24))
        # Escape declines: back home, nothing written to the score file.
        d.send(ESC)
        d.wait_for(HOME)
        self.assertFalse(os.path.exists(d.file("tumbrix.dat")) and os.path.getsize(d.file("tumbrix.dat")) > 0)
        d.send("q")
        self.assertEqual(d.wait_exit(), 0)

    def test_how_to_play(self):
        d = self.door.start_socket([TEST_DATE])
        to_home(d)
        d.send("h")
        d.wait_for("HOW TO PLAY")
        self.assertIn("Move left", d.row(9))
        self.assertIn("Left, A, 4", d.row(9))
        self.assertIn("up to 30 days back.", d.row(21))
        self.assertIn("From the 22nd of each month", d.row(22))
        d.send(" ")
        d.wait_for(HOME)
        d.send(ESC)
        self.assertEqual(d.wait_exit(), 0)

    def test_caller_without_ansi_is_turned_away(self):
        bare = Door()
        self.addCleanup(bare.close)
        d = bare.start_socket([TEST_DATE], dropfile_kw={"ansi": False})
        d.wait_for("Tumbrix needs ANSI graphics.  Turn ANSI on and come back!")
        d.wait_for("Press a key...")
        d.send("x")
        self.assertEqual(d.wait_exit(), 0)
        # Nothing of the core ran: no settings file, no score file.
        self.assertFalse(os.path.exists(d.file("tumbrix.ini")))
        self.assertFalse(os.path.exists(d.file("tumbrix.dat")))


if __name__ == "__main__":
    unittest.main()
