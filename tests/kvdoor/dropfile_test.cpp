/*
 * Checks the readers that fill a TDoorDropInfo from a door's drop file. There is one test per
 * format, plus tests of the logoff-time parser, of picking a reader by file name, and of missing
 * paths. Most cases go through RunCases: it writes the bytes into a fresh temporary directory,
 * reads them over a record from Seeded, and compares the whole record, rendered by Describe, with
 * a seeded record that has only the case's change applied. A field a reader leaves alone must
 * therefore keep its seeded value, and a refused file (no change) must leave every field as
 * seeded. The Portix tests hold the local clock with FixedClock, since the deadline line becomes
 * seconds counted from now.
 */
#include "kvdoor/dropfile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>

#include "platform/clock.h"
#include "support/tempdir.h"

namespace {

using namespace kv;

// Line endings for Join. Most cases use CR LF, and a few repeat with LF alone to show that both
// read the same.
const char* CRLF = "\r\n";
const char* LF = "\n";

// A record in which every field differs from what a reader would write, so
// a field that a reader must leave alone shows up when it is touched.
TDoorDropInfo Seeded() {
  TDoorDropInfo d;
  d.Access = 11;
  d.Alias = "old alias";
  d.AliasOrRealName = "old aorn";
  d.Baud = 1200;
  d.Clean = true;
  d.ComNum = 77;
  d.ComType = 9;
  // Seeded as ASCII, so a case that expects ANSI shows that the reader set it.
  d.Emulation = etASCII;
  d.Fairy = true;
  d.MaxSeconds = 1234;
  d.Node = 42;
  d.RealName = "old name";
  d.RealNameOrAlias = "old rnoa";
  d.RecPos = 99;
  return d;
}

// Puts every field on one line, so a mismatch prints the full record on both sides. ComType goes
// through int so that its byte-wide value prints as digits rather than as a character.
std::string Describe(const TDoorDropInfo& d) {
  std::ostringstream s;
  s << "Access=" << d.Access << " Alias=[" << d.Alias << "] AliasOrRealName=[" << d.AliasOrRealName
    << "] Baud=" << d.Baud << " Clean=" << d.Clean << " ComNum=" << d.ComNum << " ComType=" << int(d.ComType)
    << " Emulation=" << (d.Emulation == etANSI ? "ANSI" : "ASCII") << " Fairy=" << d.Fairy
    << " MaxSeconds=" << d.MaxSeconds << " Node=" << d.Node << " RealName=[" << d.RealName
    << "] RealNameOrAlias=[" << d.RealNameOrAlias << "] RecPos=" << d.RecPos;
  return s.str();
}

// Ends every line with eol, the last one included. Files without a final ending are written as
// literal strings instead.
std::string Join(std::initializer_list<const char*> lines, const char* eol) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + eol;
  return s;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // Binary mode writes the bytes exactly, so the CR LF and LF cases reach the reader without
  // text-mode translation.
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

using Reader = bool (*)(const std::string&, TDoorDropInfo&);

// The name is printed on failure, and the file name is relative to the temp directory. ok is what
// the reader must return. A null change means the record must stay exactly as seeded.
struct DropCase {
  const char* name;
  const char* file;
  std::string bytes;
  bool ok;
  std::function<void(TDoorDropInfo&)> change;  // the fields the file writes
};

// Each case writes its file into a fresh directory, reads it over a seeded
// record and compares the whole record.
void RunCases(Reader read, std::initializer_list<DropCase> cases) {
  for (const DropCase& c : cases) {
    // Each case gets a new directory, so no case can read another case's file.
    txtest::TempDir dir;
    WriteFile(dir.File(c.file), c.bytes);
    TDoorDropInfo got = Seeded();
    TDoorDropInfo want = Seeded();
    if (c.change) c.change(want);
    // Both the result and the record are checked even when the reader fails, so a refusal must
    // also leave the record untouched.
    EXPECT_EQ(read(dir.File(c.file), got), c.ok) << c.name;
    EXPECT_EQ(Describe(got), Describe(want)) << c.name;
  }
}

TEST(DropFile, Door32) {
  // The expected values give the DOOR32.SYS line order: kind, port number, baud, a text line not
  // read into the record, record position, real name, alias, access, minutes, emulation and node.
  // The twelfth line is past the format and is ignored.
  const std::string full = Join({"2", "1000", "57600", "Mystic 1.12", "12", "John Doe", "Johnny", "100", "45",
                                 "1", "3", "line past the format"},
                                CRLF);
  auto fullChange = [](TDoorDropInfo& d) {
    // The record position is one less than the file's 12, and 45 minutes become 45 * 60 = 2700
    // seconds. Emulation 1 gives ANSI.
    d.ComType = 2, d.ComNum = 1000, d.Baud = 57600, d.RecPos = 11, d.RealName = "John Doe", d.Alias = "Johnny";
    d.Access = 100, d.MaxSeconds = 2700, d.Emulation = etANSI, d.Node = 3;
  };
  // What empty lines give: every field of the format gets its default.
  auto emptyLines = [](TDoorDropInfo& d) {
    // The port defaults to -1 rather than 0, and the baud to 38400.
    d.ComType = 0, d.ComNum = -1, d.Baud = 38400, d.RecPos = 0, d.RealName = "", d.Alias = "";
    d.Access = 0, d.MaxSeconds = 0, d.Emulation = etANSI, d.Node = 0;
  };
  // These cases pin these rules. Kind 258 = 256 + 2 keeps only 2. Text where a number belongs
  // reads like an empty line. Names keep their blanks, while blanks and tabs around numbers are
  // skipped. 2147483647 minutes times 60 overflows 32 bits and holds at INT_MAX, and -40000000 *
  // 60 = -2400000000 holds at INT_MIN. A record position of -2147483648 gives INT_MIN instead of
  // wrapping when one is taken off. 99999999999 does not fit 32 bits, so the port keeps its -1
  // default.
  RunCases(&ReadDoor32,
           {
               {"full, CR LF", "DOOR32.SYS", full, true, fullChange},
               {"full, LF only", "DOOR32.SYS", Join({"2", "1000", "57600", "x", "12", "John Doe", "Johnny", "100",
                                                     "45", "1", "3"},
                                                    LF),
                true, fullChange},
               {"last line without an ending", "DOOR32.SYS",
                "2\n1000\n57600\nx\n12\nJohn Doe\nJohnny\n100\n45\n1\n3", true, fullChange},
               {"six lines only", "DOOR32.SYS", Join({"2", "1000", "57600", "x", "12", "John Doe"}, CRLF), true,
                [](TDoorDropInfo& d) {
                  // With six lines, the fields after the real name take the same defaults as empty
                  // lines, and the read still succeeds.
                  d.ComType = 2, d.ComNum = 1000, d.Baud = 57600, d.RecPos = 11, d.RealName = "John Doe";
                  d.Alias = "", d.Access = 0, d.MaxSeconds = 0, d.Emulation = etANSI, d.Node = 0;
                }},
               {"empty file", "DOOR32.SYS", "", true, emptyLines},
               {"kind 258 keeps its low 8 bits", "DOOR32.SYS", Join({"258"}, CRLF), true,
                [&](TDoorDropInfo& d) { emptyLines(d), d.ComType = 2; }},
               {"emulation 0 is ASCII, text is not a number", "DOOR32.SYS",
                Join({"two", "sock", "fast", "", "first", "A", "B", "high", "lots", "0", "n1"}, CRLF), true,
                [&](TDoorDropInfo& d) { emptyLines(d), d.RealName = "A", d.Alias = "B", d.Emulation = etASCII; }},
               {"names are kept exactly, blanks around numbers are not", "DOOR32.SYS",
                Join({" 2 ", "\t7", "", "", "", "  Spaced Name ", "lower alias", "", " 30 ", "", "  4"}, CRLF), true,
                [&](TDoorDropInfo& d) {
                  // " 30 " minutes gives 1800 seconds, "\t7" gives port 7 and "  4" gives node 4.
                  // "  Spaced Name " keeps both its leading and trailing blanks.
                  emptyLines(d), d.ComType = 2, d.ComNum = 7, d.RealName = "  Spaced Name ";
                  d.Alias = "lower alias", d.MaxSeconds = 1800, d.Node = 4;
                }},
               {"minutes beyond the 32-bit seconds range are held at the top", "DOOR32.SYS",
                Join({"2", "5", "", "", "", "", "", "", "2147483647", "", ""}, CRLF), true,
                [&](TDoorDropInfo& d) { emptyLines(d), d.ComType = 2, d.ComNum = 5, d.MaxSeconds = INT_MAX; }},
               {"and at the bottom", "DOOR32.SYS", Join({"", "", "", "", "", "", "", "", "-40000000", "", ""}, CRLF),
                true, [&](TDoorDropInfo& d) { emptyLines(d), d.MaxSeconds = INT_MIN; }},
               {"record position of the lowest number does not wrap", "DOOR32.SYS",
                Join({"", "", "", "", "-2147483648"}, CRLF), true,
                [&](TDoorDropInfo& d) { emptyLines(d), d.RecPos = INT_MIN; }},
               {"a number beyond 32 bits is not a number", "DOOR32.SYS", Join({"", "99999999999"}, CRLF), true,
                emptyLines},
           });
}

// A DOOR.SYS with the given first line and 52 lines in all.
std::string DoorSys(const char* line1, const char* eol = CRLF) {
  // Index 0 is unused, so each index is the file's 1-based line number. Lines not set stay empty.
  std::string lines[53];
  // By the expected record, the lines set below are read as node (4), baud (5), real name (10),
  // access (15), seconds left (18), graphics (20), record position (26) and alias (36).
  lines[1] = line1;
  lines[4] = "2";
  lines[5] = "19200";
  lines[10] = "Jane Roe";
  lines[15] = "30";
  lines[18] = "5400";
  lines[20] = "gr";
  lines[26] = "7";
  lines[36] = "JR";
  std::string s;
  for (int i = 1; i <= 52; ++i) s += lines[i] + eol;
  return s;
}

TEST(DropFile, DoorSys) {
  auto fields = [](TDoorDropInfo& d) {
    d.Node = 2, d.Baud = 19200, d.RealName = "Jane Roe", d.Access = 30, d.MaxSeconds = 5400;
    d.Emulation = etANSI, d.RecPos = 6, d.Alias = "JR";
  };
  // "COMn:" gives port n and kind 1. "COM0:" sets port 0 but keeps the seeded kind 9. A first line
  // with no colon, shorter than "COM", or empty gives port 0 and also leaves the kind.
  RunCases(&ReadDoorSys,
           {
               {"COM2: gives port 2 and serial", "DOOR.SYS", DoorSys("COM2:"), true,
                [&](TDoorDropInfo& d) { fields(d), d.ComNum = 2, d.ComType = 1; }},
               {"LF only", "DOOR.SYS", DoorSys("COM12:", LF), true,
                [&](TDoorDropInfo& d) { fields(d), d.ComNum = 12, d.ComType = 1; }},
               {"COM0: leaves the kind", "DOOR.SYS", DoorSys("COM0:"), true,
                [&](TDoorDropInfo& d) { fields(d), d.ComNum = 0; }},
               {"COM2 without colon is port 0", "DOOR.SYS", DoorSys("COM2"), true,
                [&](TDoorDropInfo& d) { fields(d), d.ComNum = 0; }},
               {"a line shorter than COM", "DOOR.SYS", DoorSys("CO"), true,
                [&](TDoorDropInfo& d) { fields(d), d.ComNum = 0; }},
               {"an empty first line", "DOOR.SYS", DoorSys(""), true,
                [&](TDoorDropInfo& d) { fields(d), d.ComNum = 0; }},
               {"graphics other than GR is ASCII", "DOOR.SYS",
                [] {
                  std::string s = DoorSys("COM1:");
                  return s.replace(s.find("\r\ngr\r\n"), 6, "\r\nNG\r\n");
                }(),
                true, [&](TDoorDropInfo& d) { fields(d), d.ComNum = 1, d.ComType = 1, d.Emulation = etASCII; }},
               {"only the port line", "DOOR.SYS", "COM3:\r\n", true,
                [](TDoorDropInfo& d) {
                  // A file with only the port line still succeeds. The missing graphics line is
                  // not GR, so emulation is ASCII, unlike empty DOOR32.SYS lines, which give ANSI.
                  d.ComNum = 3, d.ComType = 1, d.Node = 0, d.Baud = 38400, d.RealName = "", d.Access = 0;
                  d.MaxSeconds = 0, d.Emulation = etASCII, d.RecPos = 0, d.Alias = "";
                }},
           });
}

TEST(DropFile, DorInfo) {
  // By the expected values, the DORINFO lines read are 4 port, 5 speed, 7 first name, 8 last name,
  // 10 graphics, 11 access and 12 minutes.
  auto file = [](const char* port, const char* speed, const char* first, const char* last, const char* gfx) {
    return Join({"BBS", "SYSOP", "", port, speed, "0", first, last, "CITY", gfx, "25", "20", "-1"}, CRLF);
  };
  auto common = [](TDoorDropInfo& d) { d.Access = 25, d.MaxSeconds = 1200; };
  RunCases(&ReadDorInfo,
           {
               {"COM1, speed and settings, two names", "DORINFO1.DEF",
                file("COM1", "19200 BAUD,N,8,1", "JOHN", "DOE", "1"), true,
                [&](TDoorDropInfo& d) {
                  // The first name alone is the alias, and first, a blank and last make the real
                  // name. The baud is the number before the blank in "19200 BAUD,N,8,1", and
                  // graphics 1 gives ANSI.
                  common(d), d.ComNum = 1, d.ComType = 1, d.Baud = 19200, d.Alias = "JOHN";
                  d.RealName = "JOHN DOE", d.Emulation = etANSI;
                }},
               {"speed without a blank, no last name, no graphics", "DORINFO1.DEF",
                file("COM0", "19200", "JOHN", "", "0"), true,
                [&](TDoorDropInfo& d) {
                  // "19200" with no blank after it leaves the baud at 38400. With no last name,
                  // the real name is the first name with no trailing blank. COM0 gives port 0 and
                  // keeps the seeded kind.
                  common(d), d.ComNum = 0, d.Baud = 38400, d.Alias = "JOHN", d.RealName = "JOHN";
                  d.Emulation = etASCII;
                }},
               {"port line shorter than COM", "DORINFO1.DEF", file("CO", " 2400", "A", "B", "2"), true,
                [&](TDoorDropInfo& d) {
                  // " 2400" also gives 38400, and graphics 2 gives ASCII just as 0 does.
                  common(d), d.ComNum = 0, d.Baud = 38400, d.Alias = "A", d.RealName = "A B";
                  d.Emulation = etASCII;
                }},
               {"only three lines", "DORINFO1.DEF", "BBS\nSYSOP\nX\n", true,
                [](TDoorDropInfo& d) {
                  // With three lines, every field this format writes takes its default, with ANSI
                  // emulation. The kind is not among those fields and stays 9.
                  d.ComNum = 0, d.Baud = 38400, d.Alias = "", d.RealName = "", d.Emulation = etANSI;
                  d.Access = 0, d.MaxSeconds = 0;
                }},
           });
}

TEST(DropFile, LordInfo) {
  auto file = [](const char* gfx, const char* fairy, const char* last, const char* kind, const char* clean) {
    return Join({"5", gfx, "x", fairy, "30", "Hndl", "First", last, "1000", "57600", "x", kind, "CLEAN MODE ON",
                 clean, "more"},
                CRLF);
  };
  auto common = [](TDoorDropInfo& d) {
    // The record position is 5 as written, with no one taken off as in DOOR32.SYS. 30 minutes give
    // 1800 seconds.
    d.RecPos = 5, d.MaxSeconds = 1800, d.Alias = "Hndl", d.ComNum = 1000, d.Baud = 57600;
  };
  RunCases(&ReadLordInfo,
           {
               {"telnet, fairy, clean", "INFO.1", file("3", "fairy yes", "Last", "telnet", "Clean Mode On"), true,
                [&](TDoorDropInfo& d) {
                  // "fairy yes" and "Clean Mode On" count as set even in mixed case, and the kind
                  // telnet gives 2.
                  common(d), d.Emulation = etANSI, d.Fairy = true, d.RealName = "First Last", d.ComType = 2;
                  d.Clean = true;
                }},
               {"line 13 is skipped, not read as the clean line", "INFO.1",
                file("0", "FAIRY NO", "", "Serial", "CLEAN MODE OFF"), true,
                [&](TDoorDropInfo& d) {
                  common(d), d.Emulation = etASCII, d.Fairy = false, d.RealName = "First", d.ComType = 1;
                  d.Clean = false;
                }},
               {"local", "INFO.1", file("3", "", "", "LOCAL", ""), true,
                [&](TDoorDropInfo& d) {
                  // LOCAL gives kind 0, and empty fairy and clean lines read as false.
                  common(d), d.Emulation = etANSI, d.Fairy = false, d.RealName = "First", d.ComType = 0;
                  d.Clean = false;
                }},
               {"WC5", "INFO.1", file("3", "", "", "wc5", ""), true,
                [&](TDoorDropInfo& d) {
                  common(d), d.Emulation = etANSI, d.Fairy = false, d.RealName = "First", d.ComType = 3;
                  d.Clean = false;
                }},
               {"empty file", "INFO.1", "", true,
                [](TDoorDropInfo& d) {
                  // An empty file gives port 0, baud 38400, kind 1, ANSI and both flags false.
                  // Access and node are not written by this format and keep their seeded values.
                  d.RecPos = 0, d.Emulation = etANSI, d.Fairy = false, d.MaxSeconds = 0, d.Alias = "";
                  d.RealName = "", d.ComNum = 0, d.Baud = 38400, d.ComType = 1, d.Clean = false;
                }},
           });
}

struct LineAt {
  int at;  // 1-based
  const char* value;
};

// A PORTIX.DRP of the first `count` lines, some replaced.
std::string PortixOf(std::initializer_list<LineAt> changes, const char* eol = CRLF, int count = LINE_COUNT) {
  // Index 0 is a filler, so each index is the file's line number. By the expected record, the
  // lines are read as 1 version, 2 connection, 3 port number, 4 the name used for both alias and
  // real name, 8 the ANSI flag, 11 the deadline (empty means no deadline), 17 access and 18 node.
  const char* lines[] = {"",      "1.0", "socket", "1234", "Night Owl", "Owl", "Somewhere", "x",
                         "y",     "z",   "",       "",     "a",         "b",   "c",         "d",
                         "e",     "50",  "7",      "end"};
  // at must lie in 1..19 and count must not pass 19, the last index of lines.
  for (const LineAt& c : changes) lines[c.at] = c.value;
  std::string s;
  for (int i = 1; i <= count; ++i) s += std::string(lines[i]) + eol;
  return s;
}

std::string Portix(int at = 0, const char* value = "", const char* eol = CRLF, int count = LINE_COUNT) {
  // at 0 means the defaults unchanged. Any other value replaces that one line.
  return at ? PortixOf({{at, value}}, eol, count) : PortixOf({}, eol, count);
}

void PortixFields(TDoorDropInfo& d) {
  d.ComType = 2, d.ComNum = 1234, d.Alias = "Night Owl", d.RealName = "Night Owl", d.Emulation = etANSI;
  d.MaxSeconds = NO_LOGOFF_SECONDS, d.Access = 50, d.Node = 7;
}

TLocalTime PortixNow() { return {2026, 3, 10, 12, 0, 0, 0}; }

// Holds the wall clock at PortixNow for one test.
struct FixedClock {
  // Routes the local time the readers see to PortixNow. The destructor passes nullptr at the end
  // of the scope, so later tests do not keep the fixed time.
  FixedClock() { SetLocalClock(&PortixNow); }
  ~FixedClock() { SetLocalClock(nullptr); }
};

TEST(DropFile, PortixAccepted) {
  FixedClock clock;
  RunCases(&ReadPortix,
           {
               {"socket, CR LF", "PORTIX.DRP", Portix(), true, PortixFields},
               {"LF only", "PORTIX.DRP", Portix(0, "", LF), true, PortixFields},
               {"last line without an ending, lines after the 19th", "PORTIX.DRP",
                Portix(0, "", LF) + "extra\nmore", true, PortixFields},
               {"minor version 12", "PORTIX.DRP", Portix(1, "1.12"), true, PortixFields},
               {"fossil port 0 is 1", "PORTIX.DRP", PortixOf({{2, "FOSSIL"}, {3, "0"}}), true,
                [](TDoorDropInfo& d) { PortixFields(d), d.ComType = 1, d.ComNum = 1; }},
               {"serial", "PORTIX.DRP", Portix(2, "Serial"), true,
                [](TDoorDropInfo& d) { PortixFields(d), d.ComType = 1; }},
               {"stdio ignores the number line", "PORTIX.DRP", Portix(2, "STDIO"), true,
                [](TDoorDropInfo& d) { PortixFields(d), d.ComType = 0, d.ComNum = 0; }},
               {"local", "PORTIX.DRP", Portix(2, "local"), true,
                [](TDoorDropInfo& d) { PortixFields(d), d.ComType = 0, d.ComNum = 0; }},
               {"no ANSI", "PORTIX.DRP", Portix(8, "n"), true,
                [](TDoorDropInfo& d) { PortixFields(d), d.Emulation = etASCII; }},
               {"CoSysop keeps the access level", "PORTIX.DRP", Portix(17, "CoSysop"), true,
                [](TDoorDropInfo& d) { PortixFields(d), d.Access = 11; }},
               {"sysop too", "PORTIX.DRP", Portix(17, "SYSOP"), true,
                [](TDoorDropInfo& d) { PortixFields(d), d.Access = 11; }},
               {"access not a number", "PORTIX.DRP", Portix(17, "high"), true,
                [](TDoorDropInfo& d) { PortixFields(d), d.Access = 0; }},
               {"deadline in the past", "PORTIX.DRP", Portix(11, "2000-01-01T00:00:00Z"), true,
                [](TDoorDropInfo& d) { PortixFields(d), d.MaxSeconds = 0; }},
               {"deadline too far ahead for 32 bits", "PORTIX.DRP", Portix(11, "2999-12-31T23:59:59Z"), true,
                [](TDoorDropInfo& d) { PortixFields(d), d.MaxSeconds = INT_MAX; }},
           });
}

// The deadline is UTC and the clock is local: one day after now in UTC
// leaves one day, whatever the zone of the machine.
TEST(DropFile, PortixDeadlineIsUTC) {
  FixedClock clock;
  // The fixed local moment is turned into UTC fields and written back one day later as the
  // deadline. The remaining time is therefore exactly 86400 seconds in any zone. The UTC day is
  // within one of the 10th, so Day + 1 is still a real March date.
  TLocalTime utc;
  ASSERT_TRUE(LocalTimeToUTC(PortixNow(), utc));
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.Year, utc.Month, utc.Day + 1, utc.Hour,
                utc.Minute, utc.Second);
  RunCases(&ReadPortix, {{"one day left", "PORTIX.DRP", Portix(11, stamp), true,
                          [](TDoorDropInfo& d) { PortixFields(d), d.MaxSeconds = 86400; }}});
}

TEST(DropFile, PortixRefusedChangesNothing) {
  FixedClock clock;
  // The port line matters together with the kind: fossil with 255 is refused, as is socket with no
  // number.
  const std::string fossil255 = PortixOf({{2, "fossil"}, {3, "255"}});
  const std::string socketNoNumber = PortixOf({{2, "socket"}, {3, ""}});
  RunCases(&ReadPortix, {
                            {"18 lines", "PORTIX.DRP", Portix(0, "", CRLF, 18), false, nullptr},
                            {"empty file", "PORTIX.DRP", "", false, nullptr},
                            {"version 2.0", "PORTIX.DRP", Portix(1, "2.0"), false, nullptr},
                            {"version without a point", "PORTIX.DRP", Portix(1, "1"), false, nullptr},
                            {"version 1.x", "PORTIX.DRP", Portix(1, "1.x"), false, nullptr},
                            {"version 1.-1", "PORTIX.DRP", Portix(1, "1.-1"), false, nullptr},
                            {"line 13 empty", "PORTIX.DRP", Portix(13, ""), false, nullptr},
                            {"line 19 empty", "PORTIX.DRP", Portix(19, ""), false, nullptr},
                            {"name empty", "PORTIX.DRP", Portix(4, ""), false, nullptr},
                            {"fossil 255", "PORTIX.DRP", fossil255, false, nullptr},
                            {"socket without a number", "PORTIX.DRP", socketNoNumber, false, nullptr},
                            {"socket -5", "PORTIX.DRP", Portix(3, "-5"), false, nullptr},
                            {"uart", "PORTIX.DRP", Portix(2, "uart"), false, nullptr},
                            {"winserial", "PORTIX.DRP", Portix(2, "winserial"), false, nullptr},
                            {"no connection", "PORTIX.DRP", Portix(2, ""), false, nullptr},
                            {"no such day", "PORTIX.DRP", Portix(11, "2026-02-30T10:00:00Z"), false, nullptr},
                            {"blank for the T", "PORTIX.DRP", Portix(11, "2026-01-01 10:00:00Z"), false, nullptr},
                        });
}

TEST(DropFile, ParseUTCLogoff) {
  struct Case {
    const char* text;
    bool ok;
    double want;
  };
  // The results count days from 1899-12-30, with the time as a fraction. 06:00 on that day is 6 /
  // 24 = 0.25, and noon on 2026-03-10 is day 46091 plus 0.5. 2024-02-29 is a real leap day, while
  // 2026-02-30 is refused. The other refusals are a missing T or Z, text after the Z, year 0000,
  // and any field out of range.
  const Case cases[] = {
      {"2026-03-10T12:00:00Z", true, 46091.5},
      {"1899-12-30T06:00:00Z", true, 0.25},
      {"2024-02-29T00:00:00Z", true, 45351.0},
      {"2026-02-30T10:00:00Z", false, 0},
      {"2026-01-01 10:00:00Z", false, 0},
      {"2026-01-01T10:00:00", false, 0},
      {"2026-01-01T10:00:00ZZ", false, 0},
      {"0000-01-01T10:00:00Z", false, 0},
      {"2026-13-01T10:00:00Z", false, 0},
      {"2026-00-01T10:00:00Z", false, 0},
      {"2026-01-32T10:00:00Z", false, 0},
      {"2026-01-01T24:00:00Z", false, 0},
      {"2026-01-01T10:60:00Z", false, 0},
      {"2026-01-01T10:00:60Z", false, 0},
      {"2026--1-01T10:00:00Z", false, 0},
      {"2026-01-01Txx:00:00Z", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    // t is only compared when parsing succeeds; its value after a failure is not checked.
    TDateTime t = -1;
    EXPECT_EQ(ParseUTCLogoff(c.text, t), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(t, c.want) << c.text;
    }
  }
}

// The reader is picked by the file's name in any case; a file that is
// missing, unknown or refused is a failure the door must not ignore.
TEST(DropFile, ReadDropFilePicksByName) {
  FixedClock clock;
  // Each content puts a distinct real name where its own reader takes the name from, so the name
  // read back shows which reader ran.
  const std::string door32 = Join({"2", "1000", "", "", "", "Door32 Name"}, CRLF);
  const std::string doorSys = Join({"COM3:", "", "", "", "", "", "", "", "", "DoorSys Name"}, CRLF);
  const std::string dorInfo = Join({"", "", "", "COM4", "", "", "DorInfo"}, CRLF);
  const std::string info = Join({"", "", "", "", "", "", "Info"}, CRLF);
  struct Case {
    const char* name;
    const char* path;  // under the temp dir; directories are made
    const std::string* bytes;
    bool ok;
    const char* realName;  // what the chosen reader wrote
  };
  const std::string portix = Portix();
  const std::string badPortix = Portix(1, "9.9");
  // Only the file's own name counts, in any case, so info.d/DOOR32.SYS is read as DOOR32.SYS. A
  // refused or unknown file returns false, and the real name stays "old name" from Seeded.
  const Case cases[] = {
      {"lower-case door32", "door32.sys", &door32, true, "Door32 Name"},
      {"mixed-case door.sys", "Door.Sys", &doorSys, true, "DoorSys Name"},
      {"dorinfo with a number", "dorinfo1.def", &dorInfo, true, "DorInfo"},
      {"DORINFO.DEF is a dorinfo, not an INFO.*", "DORINFO.DEF", &dorInfo, true, "DorInfo"},
      {"info with a node extension", "info.12", &info, true, "Info"},
      {"portix", "portix.drp", &portix, true, "Night Owl"},
      {"a directory's name does not choose the reader", "info.d/DOOR32.SYS", &door32, true, "Door32 Name"},
      {"refused portix", "PORTIX.DRP", &badPortix, false, "old name"},
      {"unknown format", "CHAIN.TXT", &door32, false, "old name"},
  };
  for (const Case& c : cases) {
    txtest::TempDir dir;
    const std::filesystem::path p = dir.Path() / c.path;
    // Needed for info.d, the one nested case. For the others the parent is the temp directory,
    // which already exists.
    std::filesystem::create_directories(p.parent_path());
    WriteFile(p.string(), *c.bytes);
    TDoorDropInfo got = Seeded();
    EXPECT_EQ(ReadDropFile(p.string(), got), c.ok) << c.name;
    EXPECT_EQ(got.RealName, c.realName) << c.name;
  }
}

TEST(DropFile, MissingOrNotAFileIsAFailureAndChangesNothing) {
  txtest::TempDir dir;
  // Making DOOR.SYS a directory covers a path that exists but is no file, next to a missing file,
  // an empty path and a file in a missing directory.
  std::filesystem::create_directory(dir.File("DOOR.SYS"));
  const std::string paths[] = {dir.File("DOOR32.SYS"), dir.File("DOOR.SYS"), "", dir.File("nothing/INFO.1")};
  for (const std::string& path : paths) {
    TDoorDropInfo got = Seeded();
    EXPECT_FALSE(ReadDropFile(path, got)) << path;
    // Each reader is also called directly, so each must refuse these paths on its own.
    for (Reader read : {&ReadDoor32, &ReadDoorSys, &ReadDorInfo, &ReadLordInfo})
      EXPECT_FALSE(read(path, got)) << path;
    // ReadPortix is called only for the non-empty paths.
    if (!path.empty()) {
      EXPECT_FALSE(ReadPortix(path, got)) << path;
    }
    // After all the failed calls on the same record, every field must still be as seeded.
    EXPECT_EQ(Describe(got), Describe(Seeded())) << path;
  }
}

TEST(DropFile, TheKitsRecordIsTheDefaultTarget) {
  txtest::TempDir dir;
  WriteFile(dir.File("DOOR32.SYS"), Join({"2", "55", "", "", "", "Caller", "", "", "10", "", "4"}, LF));
  // Clearing the kit's global record here and again at the end keeps this test from depending on,
  // or leaking into, other tests.
  DoorDropInfo = {};
  ASSERT_TRUE(ReadDropFile(dir.File("DOOR32.SYS")));
  EXPECT_EQ(DoorDropInfo.ComNum, 55);
  EXPECT_EQ(DoorDropInfo.RealName, "Caller");
  EXPECT_EQ(DoorDropInfo.MaxSeconds, 600);
  EXPECT_EQ(DoorDropInfo.Node, 4);
  DoorDropInfo = {};
}

}  // namespace
