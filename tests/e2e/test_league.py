"""Two BBSes in one league through the real txserver: each door checks in,
posts its caller's score and shows the other BBS's players; a server that
is down, a BBS that is banned, a RESET, a league switch, more than one page
of new scores, and a caller who hangs up while the door syncs."""
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import time
import unittest

from doorharness import BIN_DIR, EMULATOR, ESC, ENTER, SPACE
from doorvisit import TODAY, TEST_DATE, HOME, INI, new_door, records, to_home, wait_until
from test_board import play_out

LGREC = 66


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class LeagueServer:
    """The real txserver in a directory of its own, on a loopback port."""

    def __init__(self, name="E2E League", seed=None, league_id=None):
        self.dir = tempfile.mkdtemp(prefix="tx-e2e-srv-")
        self.exe = os.path.join(self.dir, "txserver")
        shutil.copy2(os.path.join(BIN_DIR, "txserver"), self.exe)
        self.port = free_port()
        ini = "Port=%d\nBind=127.0.0.1\nLeagueName=%s\nPiecesPerDay=20\nCreated=20261001\n" % (self.port, name)
        if seed:
            ini += "BoardSeed=%d\n" % seed
        if league_id:
            ini += "LeagueID=%d\n" % league_id
        with open(os.path.join(self.dir, "txserver.ini"), "w") as f:
            f.write(ini)
        self.proc = None

    def start(self):
        self.proc = subprocess.Popen(list(EMULATOR) + [self.exe, TEST_DATE], cwd=self.dir,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        out = b""
        end = time.monotonic() + 20
        while b"Listening" not in out and time.monotonic() < end:
            out += os.read(self.proc.stdout.fileno(), 4096)
        assert b"Listening" in out, out
        return self

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if self.proc:
            self.proc.stdout.close()
        self.proc = None

    def close(self):
        self.stop()
        shutil.rmtree(self.dir, ignore_errors=True)

    def log(self):
        with open(os.path.join(self.dir, "txserver.log"), encoding="cp437") as f:
            return f.read()

    def ban(self, name):
        with open(os.path.join(self.dir, "banned.ini"), "w") as f:
            f.write(name + "\n")

    def talk(self, lines):
        """A BBS of the test's own speaking the protocol: the replies, as lines."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=10) as s:
            s.sendall("".join(l + "\r\n" for l in lines).encode("cp437"))
            data = b""
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
        return data.decode("cp437").split("\r\n")


def bbs(name, server):
    door = new_door()
    with open(door.file("tumbrix.ini"), "a") as f:
        f.write("InterBBS=1\nLeagueServer=127.0.0.1:%d\nBBSName=%s\n" % (server.port, name))
    return door


def visit(door, alias):
    return door.start_socket([TEST_DATE], dropfile_kw={"alias": alias})


def league_line(door):
    return door.row(22).strip()


def leave(d):
    d.send(ESC)
    d.wait_for("Thanks for playing Tumbrix.")
    assert d.wait_exit() == 0


def play_today(d):
    d.send("p")
    d.wait_for("ENTER  drop in")
    d.send(ENTER)
    d.wait_for("GO!")
    play_out(d)
    d.wait_for("Press any key")
    time.sleep(0.6)
    d.send(SPACE)
    d.wait_for(HOME)
    d.settle(0.2)


def cached_names(door):
    path = door.file("tumbrix.lgr")
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        data = f.read()
    names = []
    for i in range(len(data) // LGREC):
        r = data[i * LGREC:(i + 1) * LGREC]
        if r[2] == 165:
            names.append(r[27:27 + r[26]].decode("cp437"))
    return names


def age(door, secs=200):
    """Makes the last sync look `secs` seconds older, as waiting would."""
    st = state(door)
    with open(door.file("tumbrix.lgs"), "w") as f:
        f.write("League=%s\nCursor=%s\nLastOK=%d\nLastTry=%d\nLastError=%s\n" %
                (st["League"], st["Cursor"], int(st["LastOK"]) - secs, int(st["LastTry"]) - secs, st["LastError"]))


def state(door):
    with open(door.file("tumbrix.lgs"), encoding="cp437") as f:
        return dict(l.split("=", 1) for l in f.read().splitlines() if "=" in l)


class TwoBbses(unittest.TestCase):
    def setUp(self):
        self.srv = LeagueServer().start()
        self.addCleanup(self.srv.close)
        self.a = bbs("Alpha BBS", self.srv)
        self.b = bbs("Bravo BBS", self.srv)
        self.addCleanup(self.a.close)
        self.addCleanup(self.b.close)

    def test_each_bbs_sees_the_others_players(self):
        a = visit(self.a, "Ann")
        to_home(a)
        self.assertEqual(league_line(a), "E2E League \u00b7 1 BBS so far")
        play_today(a)
        self.assertEqual(records(a)[0]["reserved"][0], 1, "posted and accepted")
        leave(a)

        b = visit(self.b, "Bob")
        to_home(b)
        self.assertEqual(league_line(b), "E2E League \u00b7 2 BBSes")
        self.assertIn("TODAY \u00b7 LEAGUE", b.row(14))
        self.assertIn("1 player, 1 BBS", b.row(17))
        self.assertIn("Ann", b.row(19))
        self.assertIn("Alpha BBS", b.row(20))
        play_today(b)
        self.assertIn("2 players, 2 BBSes", b.row(17))
        leave(b)

        age(self.a)  # a good sync is refreshed after two minutes
        a2 = visit(self.a, "Ann")
        to_home(a2)
        self.assertIn("2 players, 2 BBSes", a2.row(17))
        self.assertEqual(cached_names(self.a), ["Bob"])
        self.assertEqual(cached_names(self.b), ["Ann"])
        leave(a2)

    def test_a_server_that_is_down_then_the_retry_wait(self):
        a = visit(self.a, "Ann")
        to_home(a)
        leave(a)
        self.srv.stop()
        age(self.a)
        a = visit(self.a, "Ann")
        to_home(a)
        self.assertRegex(league_line(a), r"^E2E League \u00b7 1 BBS so far \u00b7 server not answering, "
                                         r"scores as of [A-Z][a-z]{2} \d{1,2} \d{1,2}:\d\d [ap]m$")
        self.assertEqual(state(self.a)["LastError"], "cannot reach 127.0.0.1")
        play_today(a)  # the door plays on
        leave(a)
        # Back up, but the last try is less than five minutes old: no call.
        self.srv.start()
        a = visit(self.a, "Ann")
        to_home(a)
        self.assertIn("server not answering", league_line(a))
        self.assertEqual(records(a)[0]["reserved"][0], 0, "waits for the next sync")
        leave(a)
        self.assertNotIn("Alpha BBS (#1)", self.srv.log())

    def test_a_banned_bbs(self):
        a = visit(self.a, "Ann")
        to_home(a)
        leave(a)
        self.srv.ban("Alpha BBS")
        time.sleep(1.1)  # the ban list is looked at by its time stamp
        os.remove(self.a.file("tumbrix.lgs"))  # due again at once
        a = visit(self.a, "Ann")
        to_home(a)
        self.assertEqual(league_line(a), "E2E League \u00b7 This BBS has been removed from the league by its host.")
        leave(a)

    def test_reset_league_switch_and_many_pages(self):
        # Another BBS posts 260 scores: more than one page for the others.
        key = self.srv.talk(["TMBX1\tHELLO\tBulk BBS\t-\ttest", "BYE"])[0].split("\t")[2]
        puts = ["PUT\t%d\t%d\t1\t%d\t1\t20\t0\t0\t1\t0\t60\tBulk %03d" % (TODAY, TODAY, 100 + i, i)
                for i in range(260)]
        replies = self.srv.talk(["TMBX1\tHELLO\tBulk BBS\t%s\ttest" % key] + puts + ["BYE"])
        self.assertEqual(replies.count("OK"), 260)

        b = visit(self.b, "Bob")
        to_home(b)
        self.assertIn("260 players, 1 BBS", b.row(17))
        self.assertIn("Bulk 259", b.row(19))
        leave(b)
        # One conversation fetched all 260: a page holds at most 250.
        self.assertEqual(len(cached_names(self.b)), 260)
        self.assertIn("Bravo BBS (#2)  v2026.10.9.4  sent 260", self.srv.log())

        # A cursor the server never gave: RESET, and the cache is fetched anew.
        with open(self.b.file("tumbrix.lgr"), "r+b") as f:
            f.write(b"\x00" * LGREC * 3)
        st = state(self.b)
        with open(self.b.file("tumbrix.lgs"), "w") as f:
            f.write("League=%s\nCursor=99999999\nLastOK=0\nLastTry=0\nLastError=\n" % st["League"])
        b = visit(self.b, "Bob")
        to_home(b)
        self.assertIn("260 players, 1 BBS", b.row(17))
        leave(b)
        self.assertEqual(len(cached_names(self.b)), 260)
        self.assertNotEqual(state(self.b)["Cursor"], "99999999")

        # The BBS moves to another league: the old league's cache goes.
        other = LeagueServer("Other League").start()
        self.addCleanup(other.close)
        with open(self.b.file("tumbrix.ini")) as f:
            ini = f.read().replace("127.0.0.1:%d" % self.srv.port, "127.0.0.1:%d" % other.port)
        with open(self.b.file("tumbrix.ini"), "w") as f:
            f.write(ini)
        os.remove(self.b.file("tumbrix.lgs"))
        b = visit(self.b, "Bob")
        to_home(b)
        self.assertEqual(league_line(b), "Other League \u00b7 1 BBS so far")
        self.assertIn("No scores yet.", b.row(18))
        leave(b)
        self.assertEqual(cached_names(self.b), [])

    def test_hang_up_during_a_sync(self):
        self.srv.proc.send_signal(signal.SIGSTOP)  # it takes the call but never answers
        try:
            a = visit(self.a, "Ann")
            a.wait_for("Checking in with the league...")
            a.hang_up()
            self.assertEqual(a.wait_exit(20), 0)
        finally:
            self.srv.proc.send_signal(signal.SIGCONT)
        self.assertEqual(state(self.a)["LastError"], "no answer from 127.0.0.1")
        a = visit(self.a, "Ann")
        to_home(a)
        self.assertIn("no answer from 127.0.0.1", league_line(a))
        leave(a)


if __name__ == "__main__":
    unittest.main()
