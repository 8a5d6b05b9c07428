// The league server's answers as the door reads them: a whole sync whose
// every reply line comes from the input, against real files in a scratch
// directory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzdir.h"
#include "core/datalock.h"
#include "core/scores.h"
#include "core/settings.h"
#include "door/lgcache.h"
#include "door/lgstate.h"
#include "door/lgsync.h"
#include "platform/fileio.h"

namespace {


// Answers every read with the next line of the input; writes always go.
class InputLink : public tx::TLgLink {
 public:
  InputLink(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
  bool WriteText(const std::string&) override { return true; }
  bool ReadLine(std::string& S) override {
    if (rest_.empty()) return false;
    const size_t lf = rest_.find('\n');
    S.assign(rest_.substr(0, lf));
    rest_.remove_prefix(lf == std::string_view::npos ? rest_.size() : lf + 1);
    if (!S.empty() && S.back() == '\r') S.pop_back();
    return S.size() <= 400;
  }
  bool Expired() override { return false; }

 private:
  std::string_view rest_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tx::Settings = tx::TCoreSettings{};
  tx::Scores = tx::TScoreData{};
  tx::League = tx::TLeagueData{};
  tx::Settings.DataDir = FuzzDir();
  tx::Settings.CfgInterBBS = true;
  tx::Settings.CfgServer = "127.0.0.1";
  tx::Settings.CfgBBSName = "Fuzz BBS";
  tx::DataLock.Attempts = 1;
  tx::ForgetCache();
  InputLink link(data, size);
  tx::Converse(link, "127.0.0.1");
  // Whatever came, the cache holds whole records below the slot limit.
  tx::TFileStamp st;
  if (tx::FileStampOf(tx::RecPath(), st) && st.Size > tx::MAX_SLOTS * tx::LGREC_SIZE) __builtin_trap();
  return 0;
}
