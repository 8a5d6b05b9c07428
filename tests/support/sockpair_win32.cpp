/*
 * Winsock and Win32 versions of the loopback pair and pipe helpers, with SOCKETs and HANDLEs kept
 * in intptr_t and -1 meaning none. Open starts Winsock itself, then builds the pair through a
 * short-lived listener and sets inheritance explicitly: off for the caller end, on for the door
 * end. Pipes are created with both ends inheritable, and the test's end is then cleared. Socket
 * receives wait with WSAPoll per chunk; pipe reads poll PeekNamedPipe every 10 ms, so in both
 * cases the timeout counts silence. The close functions set the handle to -1.
 */
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include "support/sockpair.h"

namespace txtest {

namespace {
// Turns the stored integer back into a SOCKET for the Winsock calls.
SOCKET S(intptr_t s) { return static_cast<SOCKET>(s); }
}  // namespace

TSockPair::~TSockPair() {
  CloseDoor();
  CloseCaller();
}

bool TSockPair::Open() {
  // Open may be the first socket call in a test, so Winsock is started here as well.
  SockInit();
  SOCKET lst = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (lst == INVALID_SOCKET) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int len = sizeof a;
  bool ok = bind(lst, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(lst, 1) == 0 &&
            getsockname(lst, reinterpret_cast<sockaddr*>(&a), &len) == 0;
  SOCKET c = ok ? socket(AF_INET, SOCK_STREAM, IPPROTO_TCP) : INVALID_SOCKET;
  ok = c != INVALID_SOCKET && connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  SOCKET d = ok ? accept(lst, nullptr, nullptr) : INVALID_SOCKET;
  // The listener is closed on every path once accept has run or been skipped.
  closesocket(lst);
  if (d == INVALID_SOCKET) {
    if (c != INVALID_SOCKET) closesocket(c);
    return false;
  }
  // Only the door's end goes to a child.
  SetHandleInformation(reinterpret_cast<HANDLE>(c), HANDLE_FLAG_INHERIT, 0);
  // Set explicitly, whatever the socket's default, so a child started with inherited handles gets
  // the door end.
  SetHandleInformation(reinterpret_cast<HANDLE>(d), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  Door = static_cast<intptr_t>(d);
  Caller = static_cast<intptr_t>(c);
  return true;
}

void TSockPair::CloseDoor() { SockClose(Door); }
void TSockPair::CloseCaller() { SockClose(Caller); }

void SockInit() {
  static bool up = false;
  // up is set only on success, so a failed WSAStartup is tried again on the next call.
  if (up) return;
  WSADATA wsa{};
  up = WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
}

bool SockSend(intptr_t s, std::string_view data) {
  while (!data.empty()) {
    const int n = send(S(s), data.data(), static_cast<int>(data.size()), 0);
    // SOCKET_ERROR is negative, so errors and a zero-byte send both end the loop with false.
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string SockRecv(intptr_t s, size_t want, int ATimeoutMs) {
  std::string got;
  char buf[4096];
  while (got.size() < want) {
    WSAPOLLFD p{S(s), POLLRDNORM, 0};
    // A timeout or an error ends the read; a hang-up is reported as readable, and the recv below
    // then returns 0.
    if (WSAPoll(&p, 1, ATimeoutMs) <= 0) break;
    // Caps each read at what is still wanted, so no more than want bytes are taken.
    const size_t room = want - got.size() < sizeof buf ? want - got.size() : sizeof buf;
    const int n = recv(S(s), buf, static_cast<int>(room), 0);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

std::string SockRecvAll(intptr_t s, int ATimeoutMs) { return SockRecv(s, static_cast<size_t>(-1) / 2, ATimeoutMs); }

void SockSmallBuffers(intptr_t s) {
  int size = 4096;
  setsockopt(S(s), SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&size), sizeof size);
  setsockopt(S(s), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size);
}

void SockClose(intptr_t& s) {
  // Both -1 and INVALID_SOCKET count as no socket.
  if (s != -1 && S(s) != INVALID_SOCKET) closesocket(S(s));
  s = -1;
}

void SockReset(intptr_t& s) {
  if (s == -1) return;
  // Linger on with zero time makes closesocket send a reset.
  linger l{1, 0};
  setsockopt(S(s), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof l);
  SockClose(s);
}

bool PipeOpen(intptr_t& ARead, intptr_t& AWrite, bool AChildReads) {
  // Both ends start inheritable; the line after CreatePipe clears the end the test keeps.
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE r = nullptr, w = nullptr;
  if (!CreatePipe(&r, &w, &sa, 0)) return false;
  SetHandleInformation(AChildReads ? w : r, HANDLE_FLAG_INHERIT, 0);
  ARead = reinterpret_cast<intptr_t>(r);
  AWrite = reinterpret_cast<intptr_t>(w);
  return true;
}

bool PipeWrite(intptr_t AWrite, std::string_view AData) {
  while (!AData.empty()) {
    DWORD done = 0;
    // Loops over partial writes; a failed or empty write gives false.
    if (!WriteFile(reinterpret_cast<HANDLE>(AWrite), AData.data(), static_cast<DWORD>(AData.size()), &done,
                   nullptr) ||
        done == 0)
      return false;
    AData.remove_prefix(done);
  }
  return true;
}

std::string PipeRead(intptr_t ARead, size_t want, int ATimeoutMs) {
  std::string got;
  char buf[4096];
  HANDLE h = reinterpret_cast<HANDLE>(ARead);
  // idle counts milliseconds without data and resets to 0 after each read; with ATimeoutMs 0 the
  // loop never runs and the result is empty.
  for (int idle = 0; got.size() < want && idle < ATimeoutMs;) {
    DWORD avail = 0;
    if (!PeekNamedPipe(h, nullptr, 0, nullptr, &avail, nullptr)) break;  // every writer gone
    // Checked first because ReadFile on an empty anonymous pipe would block.
    if (avail == 0) {
      Sleep(10);
      idle += 10;
      continue;
    }
    const size_t room = want - got.size() < sizeof buf ? want - got.size() : sizeof buf;
    DWORD n = 0;
    // Asks for no more than is available, so ReadFile returns at once: with avail 10000 and plenty
    // wanted, 4096 bytes are read.
    if (!ReadFile(h, buf, static_cast<DWORD>(room < avail ? room : avail), &n, nullptr) || n == 0) break;
    got.append(buf, n);
    idle = 0;
  }
  return got;
}

// Half the largest size_t stands for no limit, so only the writers closing or ATimeoutMs of
// silence ends it.
std::string PipeReadAll(intptr_t ARead, int ATimeoutMs) { return PipeRead(ARead, static_cast<size_t>(-1) / 2, ATimeoutMs); }

void PipeClose(intptr_t& AEnd) {
  // Pipe ends are HANDLEs, closed with CloseHandle rather than closesocket.
  if (AEnd != -1) CloseHandle(reinterpret_cast<HANDLE>(AEnd));
  AEnd = -1;
}

}  // namespace txtest
