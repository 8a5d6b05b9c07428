// The league server at its own limit: start-up with 1M and 4M scores on
// file beside a plain read of the same league.dat (time and peak memory,
// each in a process of its own), conversations per second over the loopback
// beside a bare accept-and-close on the same listener, and GET pages
// through 1M scores.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "core/datekeys.h"
#include "core/lineconn.h"
#include "core/playrec.h"
#include "platform/fileio.h"
#include "platform/tcp.h"
#include "server/bans.h"
#include "server/leaguefile.h"
#include "server/protocol.h"
#include "server/registry.h"
#include "server/srvlog.h"
#include "server/srvmain.h"
#include "server/srvsettings.h"

namespace {

using namespace srv;

constexpr int BBSES = 400;
const TLeagueParams PARAMS{1234567, 7654321, 50, true, 20240101};

struct TBenchDir {
  std::filesystem::path Path;
  ~TBenchDir() {
    std::error_code ec;
    if (!Path.empty()) std::filesystem::remove_all(Path, ec);
  }
};

// A league of 400 BBSes with n scores over three years; one score
// in eight was changed once, so the log is not in slot order.
std::string LeagueDir(int64_t n) {
  static TBenchDir dirs[2];
  static std::string made[2];
  static int64_t madeFor[2] = {0, 0};
  const int k = n > 2000000 ? 1 : 0;
  if (madeFor[k] == n) return made[k];
  const auto dir = std::filesystem::temp_directory_path() / ("tx-server-bench-" + std::to_string(n));
  std::filesystem::create_directories(dir);
  dirs[k].Path = dir;
  std::FILE* f = std::fopen((dir / LEAGUE_FILE).string().c_str(), "wb");
  const THeaderBytes hb = EncodeHeader(HeaderOf(PARAMS));
  std::fwrite(hb.data(), 1, hb.size(), f);
  for (int64_t i = 0; i < n; ++i) {
    TSrvRec r;
    r.BBS = static_cast<uint16_t>(1 + i % BBSES);
    r.Serial = static_cast<uint32_t>(i + 1);
    if (i % 8 == 0) r.Serial = static_cast<uint32_t>(n + 1 + i / 8);  // changed later
    r.Play.Sig = tx::REC_SIG;
    r.Play.Status = 1;
    r.Play.DateKey = tx::AddDays(PARAMS.Created, static_cast<int32_t>((i / (BBSES * 10)) % 1100));
    r.Play.PlayedKey = r.Play.DateKey;
    r.Play.Score = static_cast<int32_t>(i % 150000);
    r.Play.Pieces = 50;
    r.Play.Name.Set("Player " + std::to_string((i / BBSES) % 10));
    const TSrvBytes b = EncodeSrvRec(r);
    std::fwrite(b.data(), 1, b.size(), f);
  }
  std::fclose(f);
  std::FILE* reg = std::fopen((dir / BBS_FILE).string().c_str(), "wb");
  for (int i = 1; i <= BBSES; ++i) std::fprintf(reg, "%d\t%016x\t20240101\t20240101\t127.0.0.1\tBBS %d\n", i, i, i);
  std::fclose(reg);
  made[k] = dir.string() + "/";
  madeFor[k] = n;
  return made[k];
}

// Runs AWork in a child process; its wall time and the child's peak memory.
template <class F>
void InChild(benchmark::State& state, F AWork) {
  double peakMb = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) _exit(AWork() ? 0 : 1);
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    const auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the child failed");
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    peakMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
  }
  state.counters["peak_MB"] = peakMb;
}

// league.dat read into memory and nothing more.
void BM_PlainRead(benchmark::State& state) {
  const std::string dir = LeagueDir(state.range(0));
  InChild(state, [&] {
    tx::TFile f;
    if (!f.Open(dir + LEAGUE_FILE, tx::fmRead)) return false;
    const int64_t size = f.Size();
    std::unique_ptr<uint8_t[]> buf(new uint8_t[static_cast<size_t>(size)]);
    return f.ReadAt(0, buf.get(), size) == size;
  });
}
BENCHMARK(BM_PlainRead)->Arg(1000000)->Arg(4000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The server's start-up: the registry, league.dat with its index and log, the bans.
void BM_ServerStartup(benchmark::State& state) {
  const std::string dir = LeagueDir(state.range(0));
  InChild(state, [&] {
    std::string err;
    if (!LoadBbses(dir, err) || !LoadData(dir, PARAMS, false, err)) return false;
    LoadBans(false);
    return LeagueData.RecCount == state.range(0);
  });
}
BENCHMARK(BM_ServerStartup)->Arg(1000000)->Arg(4000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A server in this process, on its own thread, serving 127.0.0.1.
struct TBenchServer {
  tx::TTcpListener Listener;
  std::thread Thread;
  std::atomic<bool> Stop{false};
  explicit TBenchServer(bool ABare) {
    std::string err;
    Listener.AcceptWaitMs = 50;
    if (ABare) {
      Listener.OnConnect = [](tx::TSock s) { tx::TcpClose(s); };
    } else {
      Listener.OnConnect = ServeConnection;
    }
    Listener.OnIdle = [] {};
    Listener.Listen("127.0.0.1", 0, err);
    Thread = std::thread([this] {
      while (!Stop) Listener.AcceptOnce();
    });
  }
  ~TBenchServer() {
    Stop = true;
    Thread.join();
  }
};

void Quiet() {
  static std::FILE* null = std::fopen("/dev/null", "w");
  SrvLog.Console = null;
}

void LoadBenchLeague(int64_t n) {
  const std::string dir = LeagueDir(n);
  std::string err;
  SrvMain.Dir = dir;
  Cfg = TSrvSettings{};
  Cfg.LeagueID = PARAMS.LeagueID;
  Cfg.Seed = PARAMS.Seed;
  Cfg.Created = PARAMS.Created;
  Bans = TBans{};
  Protocol = TProtocol{};
  LoadBbses(dir, err);
  LoadData(dir, PARAMS, true, err);  // read only: the benchmark changes nothing
  LoadBans(false);
  Quiet();
}

// The bare listener: connect, and the server closes at once.
void BM_AcceptAndClose(benchmark::State& state) {
  TBenchServer server(true);
  const uint16_t port = server.Listener.Port();
  for (auto _ : state) {
    std::string err;
    tx::TSock s = tx::TcpConnect("127.0.0.1", port, 2000, err);
    char b;
    tx::TcpRecv(s, &b, 1, 2000);  // until the server's close
    tx::TcpClose(s);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AcceptAndClose)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A door's whole visit when nothing is new: HELLO, GET at the last serial, BYE.
void BM_HelloGetBye(benchmark::State& state) {
  LoadBenchLeague(1000000);
  const std::string key = Registry.Bbses[1].Key;
  const std::string cursor = std::to_string(LeagueData.NextSerial);
  TBenchServer server(false);
  const uint16_t port = server.Listener.Port();
  // Every connection of the benchmark comes from one address: lift the
  // per-minute limit by starting each minute's count afresh.
  for (auto _ : state) {
    Protocol.RateMinute = -1;
    std::string err;
    auto c = tx::NetConnect("127.0.0.1", port, 2000, 2000, 5000, err);
    std::string line;
    c->WriteLine("TMBX1\tHELLO\tBBS 1\t" + key + "\tbench");
    c->ReadLine(line);
    c->WriteLine("GET\t" + cursor);
    while (c->ReadLine(line) && line.compare(0, 3, "END") != 0) {
    }
    c->WriteLine("BYE");
    c->ReadLine(line);  // until the server's close
  }
  state.SetItemsProcessed(state.iterations());
  LeagueData = TLeagueData{};
}
BENCHMARK(BM_HelloGetBye)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One GET page of 250 scores, from the start of the log and from near its
// end: the same cost, since only the entries after the cursor are visited.
void BM_GetPage(benchmark::State& state) {
  LoadBenchLeague(1000000);
  const int64_t cursor = state.range(0);
  int32_t sent = 0;
  for (auto _ : state) {
    const std::string page = DoGet(cursor, 1, sent);
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["records"] = sent;
  state.SetItemsProcessed(state.iterations());
  LeagueData = TLeagueData{};
}
BENCHMARK(BM_GetPage)->Arg(0)->Arg(900000)->Unit(benchmark::kMicrosecond);

// Paging through all 1M scores, one GET after another.
void BM_GetAllPages(benchmark::State& state) {
  LoadBenchLeague(1000000);
  int64_t pages = 0;
  for (auto _ : state) {
    int64_t cursor = 0;
    for (;;) {
      int32_t sent = 0;
      const std::string page = DoGet(cursor, 1, sent);
      ++pages;
      const size_t end = page.rfind("END\t");
      cursor = std::stoll(page.substr(end + 4));
      if (page[page.size() - 3] != '1') break;  // "END", cursor, more flag, CR LF
    }
  }
  state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
  LeagueData = TLeagueData{};
}
BENCHMARK(BM_GetAllPages)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
