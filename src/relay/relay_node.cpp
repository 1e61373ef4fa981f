#include "relay/relay_node.h"

#include <sys/random.h>

#include <chrono>
#include <fstream>
#include <set>
#include <stdexcept>
#include <thread>

namespace relay {
namespace {

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

RelayNode::RelayNode(RelayOptions options) : options_(std::move(options)) {}

RelayNode::~RelayNode() {
  // The directory thread reads the directory and the checker threads hand
  // verdicts to the hosts: both stop before the hosts go.
  redis_.reset();
  sessions_.reset();
  reporter_.reset();
  hosts_.clear();
}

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

bool RelayNode::Start(std::string& error) {
  ENetAddress address;
  if (enet_address_set_host_ip(&address, options_.host.c_str()) != 0 &&
      enet_address_set_host(&address, options_.host.c_str()) != 0) {
    error = "cannot resolve " + options_.host;
    return false;
  }
  for (int i = 0; i < options_.threads; ++i) {
    // Fixed ports follow the first one; port 0 lets the system pick each.
    address.port = options_.port == 0 ? 0 : static_cast<enet_uint16>(options_.port + i);
    ENetHost* host =
        enet_host_create(&address, static_cast<std::size_t>(options_.maxPeersPerHost), net::kChannelCount, 0, 0);
    if (!host) {
      error = "cannot listen on " + options_.host + ":" + std::to_string(address.port);
      return false;
    }
    ENetAddress bound;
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
    for (const auto& h : hosts_) own.insert(h->address());
    redis_ =
        std::make_unique<RedisDirectory>(directory_, metrics_, options_.directoryHost, options_.directoryPort, own);
    std::string why;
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

RelayHost& RelayNode::PickHost(RelayHost& asking) {
  RelayHost* best = &asking;
  for (const auto& h : hosts_) {
    if (h->load() < best->load()) best = h.get();
  }
  return *best;
}

void RelayNode::CheckSession(int host, std::uint64_t peerId, std::string token) {
  RelayHost* target = hosts_.at(static_cast<std::size_t>(host)).get();
  sessions_->Check(std::move(token), [target, peerId](SessionChecker::Answer answer) {
    target->Deliver({peerId, answer.code, std::move(answer.displayName), std::move(answer.accountId)});
  });
}

std::string RelayNode::ClaimName(int host, std::uint64_t claimId, std::string name) {
  RelayHost* target = hosts_.at(static_cast<std::size_t>(host)).get();
  return redis_->Claim(std::move(name),
                       [target, claimId](ClaimResult result) { target->DeliverClaim(claimId, result); });
}

void RelayNode::Run(const std::atomic<bool>& stop) {
  std::vector<std::thread> threads;
  for (const auto& h : hosts_) {
    threads.emplace_back([&stop, host = h.get()] {
      while (!stop.load(std::memory_order_relaxed)) host->Service(NowMs(), 5);
      host->Shutdown(1000);
    });
  }
  for (std::thread& t : threads) t.join();
}

}  // namespace relay
