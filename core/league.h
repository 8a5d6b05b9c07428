// League membership: whether this BBS wants a league, whether it has joined
// one, and recording what the league server answered.
#pragma once

namespace tx {

bool NetBuild();      // every build of the system can reach a league server
bool LeagueWanted();  // InterBBS on, with a server and a BBS name set
bool LeagueOn();      // wanted, and joined (a league id and a BBS number)

}  // namespace tx
