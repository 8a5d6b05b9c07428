#include <windows.h>

#include "platform/clock.h"

namespace kv {

// GetLocalTime's fields are copied directly into a TLocalTime.
TLocalTime SystemLocalNow() {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}

}  // namespace kv
