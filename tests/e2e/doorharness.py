"""Drives the real tumbrix program the way a BBS and a caller would.

A BBS hands the door one end of a connected socket (named on the command
line or in a DOOR32.SYS) or its standard input and output; the caller sits
on the other end. Everything the door sends is fed to a real terminal
emulator (pyte), so tests read the 80x24 screen a caller would see.

Each door runs from a copy of the program in its own temporary directory,
because the door keeps its files beside its executable.

Run with /usr/bin/python3 (only Debian's python sees python3-pyte).
Environment: TX_BIN_DIR (where tumbrix is built), TX_EMULATOR (a command
prefix such as "qemu-arm -L /usr/arm-linux-gnueabihf", empty natively).
"""
import os
import select
import shlex
import shutil
import socket
import subprocess
import tempfile
import time

import pyte

BIN_DIR = os.environ.get("TX_BIN_DIR", "")
EMULATOR = shlex.split(os.environ.get("TX_EMULATOR", ""))

UP, DOWN, RIGHT, LEFT = b"\x1b[A", b"\x1b[B", b"\x1b[C", b"\x1b[D"
ENTER, ESC, SPACE = b"\r", b"\x1b", b" "


def door32(path, comm_type, handle, real="Test Caller", alias="Tester", minutes=60, ansi=True, node=1):
    """Writes a DOOR32.SYS as a BBS would (CR LF line ends)."""
    lines = [str(comm_type), str(handle), "38400", "TestBBS 1.0", "1", real, alias, "100",
             str(minutes), "1" if ansi else "0", str(node)]
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp437"))


def tcp_pair():
    """A connected TCP pair on the loopback, as a telnet BBS would hand over."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as lst:
        lst.bind(("127.0.0.1", 0))
        lst.listen(1)
        caller = socket.create_connection(lst.getsockname())
        door, _ = lst.accept()
    return caller, door


class Door:
    """One run of the door with a caller on the other end."""

    def __init__(self, workdir=None, program="tumbrix"):
        self.own_dir = workdir is None
        self.dir = workdir or tempfile.mkdtemp(prefix="tx-e2e-")
        exe = program
        src = os.path.join(BIN_DIR, exe)
        self.exe = os.path.join(self.dir, exe)
        if not os.path.exists(self.exe):
            shutil.copy2(src, self.exe)
        self.screen = pyte.Screen(80, 24)
        self.stream = pyte.Stream(self.screen)
        self.raw = bytearray()
        self.proc = None
        self.sock = None
        self.out = None

    # -- starting -------------------------------------------------------
    def start_socket(self, args=(), use_dropfile=True, dropfile_kw=None):
        """The BBS's way: an inherited connected socket named in DOOR32.SYS (or -N1 -S<n>)."""
        caller, door = tcp_pair()
        fd = door.fileno()
        os.set_inheritable(fd, True)
        argv = list(EMULATOR) + [self.exe]
        if use_dropfile:
            path = os.path.join(self.dir, "DOOR32.SYS")
            door32(path, 2, fd, **(dropfile_kw or {}))
            argv.append("-D" + path)
        else:
            argv += ["-N1", "-S%d" % fd]
        argv += list(args)
        self.proc = subprocess.Popen(argv, cwd=self.dir, pass_fds=(fd,), stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        door.close()
        self.sock = caller
        self.sock.setblocking(False)
        return self

    def start_stdio(self, args=()):
        """A BBS that connects the caller to the door's standard input and output."""
        argv = list(EMULATOR) + [self.exe] + list(args)
        self.proc = subprocess.Popen(argv, cwd=self.dir, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE)
        self.out = self.proc.stdout
        os.set_blocking(self.out.fileno(), False)
        return self

    # -- talking --------------------------------------------------------
    def send(self, data):
        if isinstance(data, str):
            data = data.encode("cp437")
        if self.sock is not None:
            self.sock.setblocking(True)
            self.sock.sendall(data)
            self.sock.setblocking(False)
        else:
            self.proc.stdin.write(data)
            self.proc.stdin.flush()

    def pump(self, wait=0.05):
        """Reads what the door sent within `wait` seconds; False once the line is closed."""
        src = self.sock if self.sock is not None else self.out
        end = time.monotonic() + wait
        alive = True
        while True:
            left = max(0.0, end - time.monotonic())
            r, _, _ = select.select([src], [], [], left)
            if not r:
                break
            try:
                chunk = src.recv(65536) if self.sock is not None else os.read(src.fileno(), 65536)
            except (BlockingIOError, InterruptedError):
                continue
            except ConnectionResetError:
                chunk = b""
            if not chunk:
                alive = False
                break
            self.raw += chunk
            self.stream.feed(self._decode(chunk))
        return alive

    @staticmethod
    def _decode(chunk):
        # The door speaks CP437; telnet's doubled 255 is a single 255 on screen.
        return chunk.replace(b"\xff\xff", b"\xff").decode("cp437")

    def wait_for(self, text, timeout=10.0):
        """Pumps until `text` is on the screen; returns the screen's rows."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if any(text in row for row in self.screen.display):
                return self.screen.display
            if not self.pump(0.05) and self.proc.poll() is not None:
                break
        raise AssertionError("%r not on screen after %.1fs; screen:\n%s" % (text, timeout, self.dump()))

    def settle(self, quiet=0.3, timeout=10.0):
        """Pumps until the door has been quiet for `quiet` seconds."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            before = len(self.raw)
            if not self.pump(quiet) or len(self.raw) == before:
                return

    def row(self, y):
        """Screen row y, counted from 1 as the door counts them."""
        return self.screen.display[y - 1]

    def cell(self, x, y):
        return self.screen.buffer[y - 1][x - 1]

    def dump(self):
        return "\n".join("%2d|%s" % (i + 1, r.rstrip()) for i, r in enumerate(self.screen.display))

    # -- ending ---------------------------------------------------------
    def hang_up(self):
        if self.sock is not None:
            self.sock.close()
            self.sock = None
        elif self.proc.stdin:
            self.proc.stdin.close()

    def wait_exit(self, timeout=15.0):
        end = time.monotonic() + timeout
        while self.proc.poll() is None and time.monotonic() < end:
            if self.sock is not None or self.out is not None:
                try:
                    self.pump(0.05)
                except (OSError, ValueError):
                    time.sleep(0.05)
            else:
                time.sleep(0.05)
        if self.proc.poll() is None:
            self.proc.kill()
            raise AssertionError("door did not end within %.1fs" % timeout)
        return self.proc.returncode

    def file(self, name):
        return os.path.join(self.dir, name)

    def close(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if self.sock is not None:
            self.sock.close()
        if self.own_dir:
            shutil.rmtree(self.dir, ignore_errors=True)
