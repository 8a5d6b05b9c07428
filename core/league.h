// League membership: whether this BBS wants a league, whether it has joined
// one, and recording what the league server answered.
#pragma once
#include <cstdint>
#include <string>

namespace tx {

bool NetBuild();      // every build of the system can reach a league server
bool LeagueWanted();  // InterBBS on, with a server and a BBS name set
bool LeagueOn();      // wanted, and joined (a league id and a BBS number)

// Records the league server's answer to the greeting: the league's id and
// name, this BBS's key and number, the league's boards (seed, pieces per
// day, special boards), its rules (make-up days, play-ahead day) and its
// first day. The league's era starts after the last day played with other
// settings, so no score on file changes board. Rewrites the settings file
// when anything changed. False when the answer was ignored (a zero id, seed
// or BBS number) or the score file could not be loaded.
bool JoinLeague(uint32_t AID, const std::string& AName, const std::string& AKey, uint16_t ABBS, uint32_t ASeed,
                int32_t APieces, bool ASpecial, int32_t AMakeup, int32_t AAhead, int32_t AStart);

}  // namespace tx
