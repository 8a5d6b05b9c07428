"""The caller's visit ending in the middle of a board: a hang-up, a hang-up
while the board is paused, and the caller's time on the BBS running out.
Each closes the open play record as quit and ends the door with code 0."""
import os
import subprocess
import time
import unittest

from doorharness import EMULATOR, ENTER, SPACE, tcp_pair
from doorvisit import TODAY, TEST_DATE, new_door, records, to_briefing, to_game, wait_until

# Seconds the BBS says the caller has left: the time-up check fires once
# they are used, a few seconds into the board.
SECONDS_LEFT = 6 if not EMULATOR else 12


def door_sys(path, handle, seconds_left, alias="Tester"):
    """A DOOR.SYS whose port line names the caller's socket and whose line 18
    gives the seconds the caller has left, as a BBS near the end of a call
    would write it."""
    lines = [""] * 52
    lines[0] = "COM%d:" % handle
    lines[3] = "1"
    lines[4] = "38400"
    lines[9] = "Test Caller"
    lines[17] = str(seconds_left)
    lines[19] = "GR"
    lines[25] = "1"
    lines[35] = alias
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp437"))


class HangUp(unittest.TestCase):
    def setUp(self):
        self.door = new_door()
        self.addCleanup(self.door.close)

    def test_hang_up_mid_game_closes_the_record_as_quit(self):
        d = self.door.start_socket([TEST_DATE])
        to_game(d)
        d.send(SPACE * 3)
        self.assertTrue(wait_until(lambda: records(d) and records(d)[0]["pieces"] >= 3, door=d))
        d.hang_up()
        self.assertEqual(d.wait_exit(), 0)
        r = records(d)[0]
        self.assertEqual(r["status"], 3)
        self.assertGreaterEqual(r["pieces"], 3)
        self.assertGreater(r["score"], 0)

    def test_time_paused_before_a_hang_up_is_not_played_time(self):
        d = self.door.start_socket([TEST_DATE])
        to_game(d)
        d.send("p")
        d.wait_for("P A U S E D")
        time.sleep(2.5)
        d.hang_up()
        self.assertEqual(d.wait_exit(), 0)
        r = records(d)[0]
        self.assertEqual(r["status"], 3)
        # Well under a second was played before the pause.
        self.assertLessEqual(r["seconds"], 1)


def start_door_sys(door, seconds_left, args=()):
    """Starts the door as a BBS that writes DOOR.SYS and hands over a socket."""
    caller, end = tcp_pair()
    fd = end.fileno()
    os.set_inheritable(fd, True)
    path = os.path.join(door.dir, "DOOR.SYS")
    door_sys(path, fd, seconds_left)
    argv = list(EMULATOR) + [door.exe, "-D" + path] + list(args)
    door.proc = subprocess.Popen(argv, cwd=door.dir, pass_fds=(fd,), stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    end.close()
    door.sock = caller
    door.sock.setblocking(False)
    return door


class TimeUp(unittest.TestCase):
    def test_time_running_out_mid_game_closes_the_record_as_quit(self):
        door = new_door()
        self.addCleanup(door.close)
        # The caller comes to the door with seconds left on the call: enough
        # to reach the board, which warns that little time is left.
        d = start_door_sys(door, SECONDS_LEFT, [TEST_DATE])
        to_briefing(d)
        self.assertIn("Careful: you only have a few", d.row(17))
        self.assertIn("minutes left on the BBS.", d.row(18))
        d.send(ENTER)
        d.wait_for("GO!")
        d.wait_for("Your Time Has Expired.  Returning To BBS...", timeout=SECONDS_LEFT + 5)
        self.assertEqual(d.wait_exit(), 0)
        r = records(d)[0]
        self.assertEqual(r["status"], 3)
        self.assertEqual(r["date"], TODAY)


if __name__ == "__main__":
    unittest.main()
