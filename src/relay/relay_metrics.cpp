/*
 * Turns the node's shared counters into Prometheus text and gives each drop cause its label there.
 * Render loads the atomics one after another while other threads may go on counting, so the text
 * is no snapshot of one instant and related numbers can be slightly apart. Rendering resets
 * nothing. Each family's HELP and TYPE lines come before its samples.
 */
#include "relay/relay_metrics.h"

namespace relay {

// These strings become label values, so renaming one starts a new time series and ends the old
// one. The switch has no default, which lets a compiler warn when a cause is added to Drop without
// a name. kCount is the number of causes rather than a cause; it ends in "unknown", like a value
// outside the enum.
const char* DropName(Drop cause) {
  switch (cause) {
    case Drop::kMalformed:
      return "malformed";
    case Drop::kTooLarge:
      return "too_large";
    case Drop::kRateLimited:
      return "rate_limited";
    case Drop::kVersion:
      return "version";
    case Drop::kNotWelcomed:
      return "not_welcomed";
    case Drop::kNotInRoom:
      return "not_in_room";
    case Drop::kNotOwner:
      return "not_owner";
    case Drop::kNotMaster:
      return "not_master";
    case Drop::kInvalidName:
      return "invalid_name";
    case Drop::kTooManyRooms:
      return "too_many_rooms";
    case Drop::kTooManyObjects:
      return "too_many_objects";
    case Drop::kNoSuchObject:
      return "no_such_object";
    case Drop::kNotAuthenticated:
      return "not_authenticated";
    case Drop::kDirectoryUnavailable:
      return "directory_unavailable";
    case Drop::kRelayFull:
      return "relay_full";
    case Drop::kCount:
      break;
  }
  return "unknown";
}

std::string RelayMetrics::Render() const {
  std::string out;
  auto gauge = [&](const char* name, const char* help, std::int64_t value) {
    // Name and help go in unescaped, so neither may hold a line break or a backslash.
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " gauge\n" + name + " " +
           std::to_string(value) + "\n";
  };
  // Both directions are samples of one family, told apart by label, because the format allows HELP
  // and TYPE just once per metric name.
  auto inOut = [&](const char* name, const char* help, std::uint64_t in, std::uint64_t outValue) {
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " counter\n";
    out += std::string(name) + "{direction=\"in\"} " + std::to_string(in) + "\n";
    out += std::string(name) + "{direction=\"out\"} " + std::to_string(outValue) + "\n";
  };
  gauge("duel_relay_connections", "ENet peers connected to this node.", connections.load());
  gauge("duel_relay_players", "Peers past Hello (welcomed).", players.load());
  gauge("duel_relay_rooms", "Rooms living on this node.", rooms.load());
  inOut("duel_relay_messages_total", "Messages received from and sent to peers.", messagesIn.load(),
        messagesOut.load());
  inOut("duel_relay_bytes_total", "Message bytes received from and sent to peers.", bytesIn.load(), bytesOut.load());
  out += "# HELP duel_relay_drops_total Messages or stream entries refused, by cause.\n";
  out += "# TYPE duel_relay_drops_total counter\n";
  // drops_ has kCount elements, so each index casts back to a real cause: i = 2 gives
  // cause="rate_limited". Causes still at zero are written too, so their series exist before the
  // first drop.
  for (std::size_t i = 0; i < drops_.size(); ++i) {
    out += std::string("duel_relay_drops_total{cause=\"") + DropName(static_cast<Drop>(i)) + "\"} " +
           std::to_string(drops_[i].load()) + "\n";
  }
  out += "# HELP duel_relay_limit_disconnects_total Peers disconnected for going on over the limits.\n";
  out += "# TYPE duel_relay_limit_disconnects_total counter\n";
  out += "duel_relay_limit_disconnects_total " + std::to_string(disconnectedForLimits.load()) + "\n";
  out +=
      "# HELP duel_relay_matches_total Match outcomes told by the devices: witnessed (both agree), disputed"
      " (they disagree), unconfirmed (one device alone).\n";
  out += "# TYPE duel_relay_matches_total counter\n";
  out += "duel_relay_matches_total{outcome=\"witnessed\"} " + std::to_string(matchesWitnessed.load()) + "\n";
  out += "duel_relay_matches_total{outcome=\"disputed\"} " + std::to_string(matchesDisputed.load()) + "\n";
  out += "duel_relay_matches_total{outcome=\"unconfirmed\"} " + std::to_string(matchesUnconfirmed.load()) + "\n";
  out += "# HELP duel_relay_match_reports_total Reports of witnessed matches to the backend, by result.\n";
  out += "# TYPE duel_relay_match_reports_total counter\n";
  out += "duel_relay_match_reports_total{result=\"delivered\"} " + std::to_string(matchReportsDelivered.load()) + "\n";
  out += "duel_relay_match_reports_total{result=\"refused\"} " + std::to_string(matchReportsRefused.load()) + "\n";
  out += "duel_relay_match_reports_total{result=\"retried\"} " + std::to_string(matchReportRetries.load()) + "\n";
  // Loaded once, so the test and the printed value agree even if another thread changes
  // directoryUp in between. At -1 both directory families are left out; at 0 the gauge still
  // appears, which tells an outage from a node without a directory.
  if (const int up = directoryUp.load(); up >= 0) {
    gauge("duel_relay_directory_up", "1 while the shared room directory answers, 0 while it is away.", up);
    out += "# HELP duel_relay_directory_outages_total Times the shared room directory stopped answering.\n";
    out += "# TYPE duel_relay_directory_outages_total counter\n";
    out += "duel_relay_directory_outages_total " + std::to_string(directoryOutages.load()) + "\n";
  }
  return out;
}

}  // namespace relay
