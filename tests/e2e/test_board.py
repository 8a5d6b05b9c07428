"""A whole board played to its results, the play record it leaves in
tumbrix.dat byte by byte, one try per board across nodes, and the name a
drop file or -P gives reaching the screen and the file."""
import re
import time
import unittest

from doorharness import Door, ENTER, ESC, SPACE, LEFT, RIGHT
from doorvisit import (TODAY, TEST_DATE, TODAY_LONG, HOME, new_door, prepared_dir, records, to_home,
                       to_briefing, to_game, wait_until)

# Hard drops spread over the well, so the board gets as far as it can.
DROPS = [LEFT * 4, LEFT * 2, b"", RIGHT * 2, RIGHT * 4, LEFT * 3, RIGHT, RIGHT * 3, LEFT, b""]


def play_out(d, timeout=30.0):
    """Hard-drops piece after piece until the results show."""
    end = time.monotonic() + timeout
    i = 0
    while time.monotonic() < end:
        if any("RESULTS" in r for r in d.screen.display[:1]):
            return
        d.send(DROPS[i % len(DROPS)] + SPACE)
        i += 1
        d.pump(0.06)
    raise AssertionError("no results after %d drops:\n%s" % (i, d.dump()))


def value(d, label):
    for r in d.screen.display:
        if label in r:
            return r[42:56].strip()
    raise AssertionError("%r not on the results:\n%s" % (label, d.dump()))


class WholeBoard(unittest.TestCase):
    def setUp(self):
        self.door = new_door()
        self.addCleanup(self.door.close)

    def test_board_played_to_results_and_its_record(self):
        d = self.door.start_socket([TEST_DATE])
        to_game(d)
        self.assertIn(TODAY_LONG, d.row(1))
        self.assertIn("You are first in!", d.row(16))
        # The record is on file, open, from before the first piece locks.
        recs = records(d)
        self.assertEqual(len(recs), 1)
        self.assertEqual(recs[0]["status"], 0)

        play_out(d)
        d.wait_for("Press any key")
        title = d.row(4).strip(" \u2502")
        self.assertIn(title, ("BOARD COMPLETE!", "TOPPED OUT"))
        self.assertIn("First score on this board!", d.row(19))
        final = int(value(d, "FINAL SCORE").replace(",", ""))
        placed = int(value(d, "Pieces placed").split(" of ")[0])
        lines = int(value(d, "Lines cleared"))

        recs = records(d)
        self.assertEqual(len(recs), 1)
        r = recs[0]
        self.assertEqual(r["sig"], 165)
        self.assertEqual(r["status"], 1 if title == "BOARD COMPLETE!" else 2)
        self.assertEqual((r["date"], r["played"]), (TODAY, TODAY))
        self.assertEqual((r["score"], r["pieces"], r["lines"]), (final, placed, lines))
        self.assertEqual(r["name"], "Tester")
        self.assertEqual(r["name_tail"], bytes(30 - 6))
        self.assertEqual(r["reserved"], bytes(9))  # unsent to any league
        self.assertTrue(1 <= r["level"] <= 2)
        if title == "BOARD COMPLETE!":
            self.assertEqual(placed, 20)
            self.assertIn("+1,000", value(d, "Finish bonus"))
        else:
            self.assertEqual(value(d, "Finish bonus"), "-")

        # Keys in the first moments of the results are dropped, so a key
        # meant for the board does not skip them.
        d.send(" ")
        time.sleep(0.6)
        self.assertIn("RESULTS", d.row(1))
        # Back home the caller's score and place show, and Play says so.
        d.send(" ")
        d.wait_for(HOME)
        self.assertIn("{:,}".format(final), d.row(15))
        self.assertIn("Place   #1 of 1", d.row(16))
        d.send("p")
        d.wait_for("You've already played today's board")
        self.assertTrue(any("You have 12 make-up days open." in r for r in d.screen.display))
        d.send("n")
        d.wait_for(HOME)
        d.send("q")
        self.assertEqual(d.wait_exit(), 0)

    def test_quit_at_the_first_piece(self):
        d = self.door.start_socket([TEST_DATE])
        to_game(d)
        d.send("q")
        d.wait_for("QUIT THIS BOARD?")
        d.send("y")
        d.wait_for("BOARD ABANDONED")
        self.assertEqual(value(d, "Finish bonus"), "-")
        self.assertEqual(value(d, "Clear rows"), "-")
        r = records(d)[0]
        self.assertEqual((r["status"], r["score"], r["pieces"]), (3, 0, 0))

    def test_second_node_is_refused_the_same_board(self):
        a = self.door
        b = Door(a.dir)
        self.addCleanup(b.close)
        # The nodes share the directory and so the drop file's place: B's BBS
        # writes it once A has read its own.
        a.start_socket([TEST_DATE])
        to_briefing(a)
        b.start_socket([TEST_DATE], dropfile_kw={"node": 2})
        to_briefing(b)
        # Both read the briefing; A drops in first and B is turned away.
        a.send(ENTER)
        a.wait_for("GO!")
        b.send(ENTER)
        b.wait_for("You have already started this board on another node.")
        b.send(" ")
        b.wait_for(HOME)
        self.assertEqual(len(records(a)), 1)
        b.send(ESC)
        self.assertEqual(b.wait_exit(), 0)


class PlayerNames(unittest.TestCase):
    def test_control_bytes_in_a_drop_file_name_become_spaces(self):
        door = new_door()
        self.addCleanup(door.close)
        d = door.start_socket([TEST_DATE], dropfile_kw={"alias": "Bad\x07Na\x1bme\x7f"})
        to_game(d)
        self.assertIn("Bad Na me", d.row(1))
        d.send("q")
        d.wait_for("QUIT THIS BOARD?")
        d.send("y")
        d.wait_for("BOARD ABANDONED")
        self.assertEqual(records(d)[0]["name"], "Bad Na me")

    def test_local_name_from_the_command_line(self):
        door = new_door()
        self.addCleanup(door.close)
        d = door.start_stdio(["-L", "-P_Bob_\x01Smith_", TEST_DATE])
        to_briefing(d)
        self.assertIn("Good luck, Bob  Smith.", d.row(24))
        d.send(ESC)
        d.wait_for(HOME)
        d.send("q")
        self.assertEqual(d.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
