/*
 * Binds the relay's ENet hosts, sets up the optional session checker, match reporter and shared
 * directory, and serves each host on a thread of its own. Start has to succeed before Run, since
 * it fills hosts_, which the other methods walk or index. Session checks and name claims go out
 * with a callback that holds a plain pointer to the asking host and brings the answer back to it.
 * The hosts must therefore outlive those helpers.
 */
#include "relay/relay_node.h"

#include <sys/random.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <thread>

namespace relay {
namespace {

// Asked of the system for each host's socket; it gives at most
// net.core.rmem_max / wmem_max.
constexpr int kSocketBufferBytes = 4 << 20;

// Steady time, so a change of the wall clock can't make timeouts jump. Only differences between
// two values mean anything.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The plan reads options_, not the parameter, which has been moved from by then. This relies on
// options_ being declared before plan_, as members are initialised in order of declaration.
RelayNode::RelayNode(RelayOptions options)
    : options_(std::move(options)), plan_(PlanHosts(options_.maxPlayers, options_.maxPeersPerHost, options_.threads)) {}

RelayNode::~RelayNode() {
  // The directory thread reads the directory and the checker threads hand
  // verdicts to the hosts: both stop before the hosts go.
  redis_.reset();
  sessions_.reset();
  reporter_.reset();
  hosts_.clear();
}

// getrandom may give fewer bytes than asked, so the loop goes on behind those it has: after 10 of
// 16 it asks for 6 more at offset 10. An error throws, so no partly filled ticket is returned.
net::Ticket RelayNode::NewTicket() {
  net::Ticket t;
  std::size_t got = 0;
  while (got < t.size()) {
    const ssize_t n = getrandom(t.data() + got, t.size() - got, 0);
    if (n < 0) throw std::runtime_error("no secure random numbers");
    got += static_cast<std::size_t>(n);
  }
  return t;
}

// The sockets come first because each host's public address needs its bound port, and the
// directory needs all those addresses. After a failure, hosts already made stay in hosts_ until
// the destructor clears them.
bool RelayNode::Start(std::string& error) {
  ENetAddress address;
  // Tried as a numeric address first; only when that fails is it looked up as a name.
  if (enet_address_set_host_ip(&address, options_.host.c_str()) != 0 &&
      enet_address_set_host(&address, options_.host.c_str()) != 0) {
    error = "cannot resolve " + options_.host;
    return false;
  }
  for (int i = 0; i < plan_.hosts; ++i) {
    // Fixed ports follow the first one; port 0 lets the system pick each.
    address.port = options_.port == 0 ? 0 : static_cast<enet_uint16>(options_.port + i);
    // The two zeros set no limit on incoming or outgoing bandwidth. Null comes back when the port
    // can't be bound, for example because it is taken.
    ENetHost* host =
        enet_host_create(&address, static_cast<std::size_t>(plan_.peersPerHost), net::kChannelCount, 0, 0);
    if (!host) {
      error = "cannot listen on " + options_.host + ":" + std::to_string(address.port);
      return false;
    }
    // ENet's own 256 KB hold a few milliseconds of a busy host's datagrams, so
    // any pause of its thread loses packets (and a Hello resent too late).
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
    ENetAddress bound;
    // With port 0 the system's choice is known only now, so the socket is asked and that port is
    // the one advertised.
    enet_socket_get_address(host->socket, &bound);
    ports_.push_back(bound.port);
    hosts_.push_back(
        std::make_unique<RelayHost>(*this, i, host, options_.advertise + ":" + std::to_string(bound.port)));
  }
  if (!options_.backendUrl.empty()) {
    // Unreadable, it would refuse every player as if the backend were away.
    if (!options_.backendCa.empty() && !std::ifstream(options_.backendCa)) {
      error = "cannot read the backend's authority file " + options_.backendCa;
      return false;
    }
    sessions_ = std::make_unique<SessionChecker>(options_.backendUrl, options_.backendCa);
  }
  if (!options_.serviceCredentialFile.empty()) {
    // Whatever the credential file or the reporter throws becomes `error`, so the caller sees it
    // like any other failed start.
    try {
      reporter_ = std::make_unique<MatchReporter>(options_.backendUrl, options_.backendCa,
                                                  ReadServiceCredential(options_.serviceCredentialFile), metrics_);
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
  }
  if (!options_.directoryHost.empty()) {
    std::set<std::string> own;
    // Complete only because every host has been made by now.
    for (const auto& h : hosts_) own.insert(h->address());
    redis_ =
        std::make_unique<RedisDirectory>(directory_, metrics_, options_.directoryHost, options_.directoryPort, own);
    std::string why;
    // Connecting before the directory's Start makes an unreachable directory fail the launch.
    if (!redis_->Connect(why)) {
      error = "cannot reach the room directory at redis://" + options_.directoryHost + ":" +
              std::to_string(options_.directoryPort) + ": " + why;
      return false;
    }
    redis_->Start();
  }
  return true;
}

std::vector<int> RelayNode::ports() const { return ports_; }

// The strict comparison keeps the asking host on a tie. With a share of 800 the margin is 100: at
// 350 players against 250 the room stays, at 350 against 249 it goes to the emptier host.
RelayHost& RelayNode::PickHost(RelayHost& asking) {
  RelayHost* best = &asking;
  for (const auto& h : hosts_) {
    if (h->load() < best->load()) best = h.get();
  }
  // A redirect costs the players a new connection: worth it only to even out the load.
  return asking.load() - best->load() > plan_.share / 8 ? *best : asking;
}

std::string RelayNode::RenderMetrics() const {
  std::string out = metrics_.Render();
  struct Series {
    const char* name;
    const char* help;
    std::function<long(const RelayHost&)> value;
  };
  const Series series[] = {
      {"duel_relay_host_players", "Players welcomed on each ENet host of this node.",
       [](const RelayHost& h) { return static_cast<long>(h.load()); }},
      {"duel_relay_host_player_limit", "Players each host welcomes at most; the next get Refused (relay-full).",
       [this](const RelayHost&) { return static_cast<long>(plan_.playersPerHost); }},
      {"duel_relay_host_connections", "ENet peers connected to each host, players or not yet.",
       [](const RelayHost& h) { return static_cast<long>(h.connections()); }},
      {"duel_relay_host_peer_limit", "ENet peers each host has.",
       [this](const RelayHost&) { return static_cast<long>(plan_.peersPerHost); }},
  };
  // Series outside, hosts inside: the format wants all samples of one family together under its
  // header. The limits come from the plan and so are equal for every host.
  for (const Series& s : series) {
    out += std::string("# HELP ") + s.name + " " + s.help + "\n# TYPE " + s.name + " gauge\n";
    for (const auto& h : hosts_) {
      out += std::string(s.name) + "{host=\"" + std::to_string(h->index()) + "\"} " + std::to_string(s.value(*h)) +
             "\n";
    }
  }
  return out;
}

// Needs a backend, as sessions_ is null without one. The peer is passed on by id rather than by
// pointer, since it may be gone when the answer comes. A host index out of range throws.
void RelayNode::CheckSession(int host, std::uint64_t peerId, std::string token) {
  RelayHost* target = hosts_.at(static_cast<std::size_t>(host)).get();
  sessions_->Check(std::move(token), [target, peerId](SessionChecker::Answer answer) {
    target->Deliver({peerId, answer.code, std::move(answer.displayName), std::move(answer.accountId), answer.rating});
  });
}

// Call only when SharesDirectory() holds. The stamp is returned at once, while the result comes
// later through the callback, marked with claimId so that the host can tell its claims apart.
std::string RelayNode::ClaimName(int host, std::uint64_t claimId, std::string name) {
  RelayHost* target = hosts_.at(static_cast<std::size_t>(host)).get();
  return redis_->Claim(std::move(name),
                       [target, claimId](ClaimResult result) { target->DeliverClaim(claimId, result); });
}

void RelayNode::Run(const std::atomic<bool>& stop) {
  std::vector<std::thread> threads;
  for (const auto& h : hosts_) {
    // The host pointer is copied into the closure because the loop variable h ends with each
    // round. `stop` can be held by reference, as Run joins all threads before it returns.
    threads.emplace_back([&stop, host = h.get()] {
      while (!stop.load(std::memory_order_relaxed)) host->Service(NowMs(), 5);
      // Runs on the thread that served the host, after its last Service call, because an ENet host
      // must not be used by two threads at once.
      host->Shutdown(1000);
    });
  }
  for (std::thread& t : threads) t.join();
}

}  // namespace relay
