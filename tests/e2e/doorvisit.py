"""What the door's end tests share: a test date, a fixed board, the
caller's way from the home screen into a game, and the score file read
back record by record."""
import os
import struct
import time

from doorharness import Door, ENTER, ESC, SPACE

TODAY = 20261013
TODAY_LONG = "Tue Oct 13, 2026"
TEST_DATE = "-T%d" % TODAY
HOME = "Play Today's Board"

# A fixed seed and the shortest board keep every run on the same deal.
INI = "BoardSeed=424242\nStartDate=20261001\nPiecesPerDay=20\n"

REC = struct.Struct("<BBiiiHHBBBBH31s9s")
assert REC.size == 64


def play_rec(data, i=0):
    """Record i of a tumbrix.dat as a dict of its fields."""
    f = REC.unpack_from(data, i * 64)
    name = f[12]
    return dict(sig=f[0], status=f[1], date=f[2], played=f[3], score=f[4], lines=f[5], pieces=f[6],
                tetrises=f[7], combo=f[8], level=f[9], flags=f[10], seconds=f[11],
                name=name[1:1 + name[0]].decode("cp437"), name_tail=name[1 + name[0]:], reserved=f[13])


def records(door):
    path = door.file("tumbrix.dat")
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        data = f.read()
    return [play_rec(data, i) for i in range(len(data) // 64)]


def prepared_dir(door):
    with open(door.file("tumbrix.ini"), "w") as f:
        f.write(INI)
    return door


def new_door(workdir=None):
    return prepared_dir(Door(workdir))


def to_home(door, timeout=20.0):
    door.wait_for(HOME, timeout)
    door.settle(0.2)


def to_briefing(door):
    to_home(door)
    door.send("p")
    door.wait_for("ENTER  drop in")


def to_game(door):
    """From the home screen to the first falling piece."""
    to_briefing(door)
    door.send(ENTER)
    door.wait_for("GO!")


def wait_until(pred, timeout=10.0, door=None):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if pred():
            return True
        if door is not None:
            door.pump(0.05)
        else:
            time.sleep(0.05)
    return pred()
