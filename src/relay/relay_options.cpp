/*
 * Turns the command line into a RelayOptions, or throws with a message for the user. Arguments are
 * read in pairs of option and value; a table maps each option to a function that checks the value
 * and stores it. Rules that tie several options together run after the loop, so the order on the
 * command line doesn't matter to them.
 */
#include "relay/relay_options.h"

#include "relay/host_plan.h"

#include <charconv>
#include <functional>
#include <map>
#include <stdexcept>

#include "relay/backend_endpoint.h"

namespace relay {
namespace {

// The whole text must be the number: from_chars stops at the first character that doesn't fit, so
// "12x" leaves end short and is refused, as are "+5" and a leading blank. A value too big for long
// sets ec instead of wrapping. The callers' bounds also keep their narrowing casts from losing
// anything.
long Number(const std::string& option, const std::string& text, long min, long max) {
  long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    throw std::invalid_argument(option + " needs a whole number from " + std::to_string(min) + " to " +
                                std::to_string(max) + ", not \"" + text + "\"");
  }
  return value;
}

// Splits at the last colon, so "::1:8450" gives host "::1" and port 8450. An empty host is refused
// here, an empty port by Number. Port 0 passes; for --listen it lets the system choose.
void HostPort(const std::string& option, const std::string& text, std::string& host, int& port) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) throw std::invalid_argument(option + " needs HOST:PORT");
  host = text.substr(0, colon);
  port = static_cast<int>(Number(option + " port", text.substr(colon + 1), 0, 65535));
}

}  // namespace

// The defaults are written out by hand, so a change to one in RelayOptions has to be made here as
// well.
const char* const kRelayUsage =
    "usage: duel-relay [--listen HOST:PORT] [--threads N] [--advertise HOST]\n"
    "                  [--metrics-listen HOST:PORT] [--backend URL] [--backend-ca FILE]\n"
    "                  [--directory redis://HOST:PORT] [--player-ttl-ms N] [--empty-room-ttl-ms N]\n"
    "                  [--max-messages-per-second N] [--rooms-per-peer N] [--max-players N]\n"
    "                  [--max-peers-per-host N] [--peer-timeout-ms N] [--service-credential-file FILE]\n"
    "                  [--match-any-after-ms N]\n"
    "\n"
    "The real-time multiplayer service of the sword-duel game: lobby, rooms, networked\n"
    "objects and state streams over ENet (UDP). Defaults: --listen 127.0.0.1:8450, hosts\n"
    "(one thread each, on the ports that follow) enough for 20000 players, no metrics, anyone may connect (no "
    "--backend), rooms of this node only\n"
    "(no --directory), player TTL 30000 ms, empty-room TTL 10000 ms, 200 messages/s,\n"
    "4 rooms per peer, 4095 peers per host, peer timeout 30000 ms, no match reports (no\n"
    "--service-credential-file; with one, --backend is needed), a rated random join takes any\n"
    "room after 20000 ms (its rating band of 100 doubles each quarter of that).\n";

// Every option takes a value; there are no bare switches. A repeated option overwrites the earlier
// one. The table's functions hold `o` by reference, so they are of use only within this call.
RelayOptions ParseRelayOptions(const std::vector<std::string>& args) {
  RelayOptions o;
  const std::map<std::string, std::function<void(const std::string&, const std::string&)>> table = {
      {"--listen", [&](auto& opt, auto& v) { HostPort(opt, v, o.host, o.port); }},
      {"--advertise", [&](auto&, auto& v) { o.advertise = v; }},
      {"--threads", [&](auto& opt, auto& v) { o.threads = static_cast<int>(Number(opt, v, 1, 64)); }},
      {"--max-players", [&](auto& opt, auto& v) { o.maxPlayers = static_cast<int>(Number(opt, v, 1, 1000000)); }},
      {"--max-peers-per-host",
       [&](auto& opt, auto& v) { o.maxPeersPerHost = static_cast<int>(Number(opt, v, 1, 4095)); }},
      {"--metrics-listen", [&](auto& opt, auto& v) { HostPort(opt, v, o.metricsHost, o.metricsPort); }},
      {"--backend",
       [&](auto&, auto& v) {
         // The result is dropped: the call is there so that a malformed URL fails at launch and
         // not at the first session check.
         BackendEndpoint::Parse(v);
         o.backendUrl = v;
       }},
      {"--backend-ca", [&](auto&, auto& v) { o.backendCa = v; }},
      {"--service-credential-file", [&](auto&, auto& v) { o.serviceCredentialFile = v; }},
      {"--directory",
       [&](auto& opt, auto& v) {
         const std::string scheme = "redis://";
         // rfind from position 0 is a starts-with test. An '@' is refused because user and
         // password aren't supported in this URL, and the message doesn't repeat the text.
         if (v.rfind(scheme, 0) != 0 || v.find('@') != std::string::npos) {
           throw std::invalid_argument(opt + " needs redis://HOST:PORT");
         }
         HostPort(opt, v.substr(scheme.size()), o.directoryHost, o.directoryPort);
       }},
      {"--player-ttl-ms",
       [&](auto& opt, auto& v) { o.playerTtlMs = static_cast<std::uint32_t>(Number(opt, v, 0, 86400000)); }},
      {"--empty-room-ttl-ms",
       [&](auto& opt, auto& v) { o.emptyRoomTtlMs = static_cast<std::uint32_t>(Number(opt, v, 0, 86400000)); }},
      {"--max-messages-per-second",
       [&](auto& opt, auto& v) { o.maxMessagesPerSecond = static_cast<int>(Number(opt, v, 10, 65535)); }},
      {"--rooms-per-peer", [&](auto& opt, auto& v) { o.roomsPerPeer = static_cast<int>(Number(opt, v, 1, 1000)); }},
      {"--match-any-after-ms",
       [&](auto& opt, auto& v) { o.matchAnyAfterMs = static_cast<std::uint32_t>(Number(opt, v, 0, 600000)); }},
      {"--peer-timeout-ms",
       [&](auto& opt, auto& v) { o.peerTimeoutMs = static_cast<std::uint32_t>(Number(opt, v, 500, 120000)); }},
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    auto it = table.find(args[i]);
    if (it == table.end()) throw std::invalid_argument("unknown option \"" + args[i] + "\"");
    // Must come before the lookup of args[i + 1], which would otherwise read past the end for a
    // last option without a value.
    if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
    it->second(args[i], args[i + 1]);
    // Steps over the value, and the loop over the option: with "--threads 4" first, i goes from 0
    // to 2.
    ++i;
  }
  // An empty backendUrl fails this test too, so an authority file without any backend is refused
  // as well.
  if (!o.backendCa.empty() && o.backendUrl.rfind("https://", 0) != 0) {
    throw std::invalid_argument("--backend-ca goes with an https:// --backend");
  }
  if (!o.serviceCredentialFile.empty() && o.backendUrl.empty()) {
    throw std::invalid_argument("--service-credential-file goes with --backend: the relay reports matches there");
  }
  // Done after the loop so that the final --listen host is used, wherever it stood.
  if (o.advertise.empty()) o.advertise = o.host;
  // RelayNode makes its plan from the same three numbers; trying them here reports an impossible
  // combination as a bad option before any node is built.
  PlanHosts(o.maxPlayers, o.maxPeersPerHost, o.threads);  // throws when no plan fits
  return o;
}

}  // namespace relay
