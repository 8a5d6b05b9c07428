#include "kvdoor/comm.h"

#include "platform/clock.h"
#include "kvdoor/telnet.h"

namespace kv {

TCommState Comm;

namespace {

// Called only while FBuffer is empty; never waits.
void ReceiveData() {
  if (!Comm.Link || !Comm.FCarrier) return;
  if (Comm.Link->Ready() != 1) return;
  char block[COMM_RECEIVE_BLOCK];
  const int n = Comm.Link->Receive(block, COMM_RECEIVE_BLOCK);
  if (n == 0 || n == -1) {
    Comm.FCarrier = false;
    return;
  }
  if (n < 0) return;
  Comm.FBuffer = FoldLineEnds(StripTelnetIAC(std::string_view(block, static_cast<size_t>(n)), Comm.Telnet));
}

// While nothing waits, sleep 1 ms and receive again; gives up once no byte
// can come any more.
bool WaitForByte() {
  while (Comm.FBuffer.empty()) {
    if (!Comm.Link || !Comm.FCarrier) return false;
    SleepMs(1);
    ReceiveData();
  }
  return true;
}

}  // namespace

bool CommOpen(int32_t ACommNumber) {
  Comm.FCommNumber = ACommNumber;
  Comm.Link = OpenSocketLink(ACommNumber);
  return Comm.Link != nullptr;
}

void CommAttach(std::unique_ptr<TCommLink> ALink, int32_t ACommNumber) {
  Comm.FCommNumber = ACommNumber;
  Comm.Link = std::move(ALink);
}

bool CommCarrier() { return Comm.FCarrier; }

bool CommCharAvail() {
  if (Comm.FBuffer.empty()) ReceiveData();
  return !Comm.FBuffer.empty();
}

char CommPeekChar() { return WaitForByte() ? Comm.FBuffer.front() : '\0'; }

char CommReadChar() {
  if (!WaitForByte()) return '\0';
  const char c = Comm.FBuffer.front();
  Comm.FBuffer.erase(0, 1);
  return c;
}

void CommWrite(std::string_view AText) {
  const std::string out = DoubleIAC(AText);
  CommWriteBlock(out.data(), static_cast<int32_t>(out.size()));
}

void CommWriteRaw(std::string_view AText) { CommWriteBlock(AText.data(), static_cast<int32_t>(AText.size())); }

void CommWriteBlock(const void* Block, int32_t BlockLen) {
  if (BlockLen <= 0 || !Comm.Link || !Comm.FCarrier) return;
  // A failed or stalled send means the caller is gone: the next carrier
  // check turns that into the hang-up.
  if (!Comm.Link->Send(static_cast<const char*>(Block), static_cast<size_t>(BlockLen), Comm.SendStallMs))
    Comm.FCarrier = false;
}

void CommClose(bool ADisconnect) {
  if (Comm.Link) Comm.Link->Close(ADisconnect);
  Comm.Link.reset();
}

void CommFlushOutBuffer() {}
void CommPurgeOutBuffer() {}
void CommSetBaud(int32_t) {}

}  // namespace kv
