// relay_bench: simulated online duels streaming the game's real formats at
// 20 Hz, through three paths in one run:
//  - direct: player one's host straight to player two's (the loopback baseline);
//  - forwarder: a bare ENet forwarder (a child process, one host a thread) that
//    passes each packet to the match partner, the ceiling of a relay;
//  - relay: duel-relay (a child process), with the whole protocol: hello,
//    rooms (redirects followed), the scene load, networked objects, streams.
// Per match, player one (the master) streams the round clock (3 items), both
// fighters (27 bools each) and the arena (4 bools); player two its relay
// (11 bools). As the game does, an entry goes when it changed and at least
// once a second: the clock every tick, a fighter a few times a round.
//
// Reports per path: players and matches held, the server's CPU, one-way
// latency p50/p99 (player one to player two) and what it adds over direct,
// bytes per player per second each way, and the delivered message rate. The
// relay runs with its own defaults (it sizes its hosts for its players); the
// forwarder gets as many hosts as the relay opened. The goals line judges the
// relay against the forwarder of the same run.
//
//   relay_bench [--players N] [--relay-threads T] [--client-threads C] [--seconds S] [--direct-players N]
//               [--connects-per-second R]
#include <enet/enet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "net/codec.h"
#include "net/protocol.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double NowUs() { return std::chrono::duration<double, std::micro>(Clock::now().time_since_epoch()).count(); }

// Socket buffers of every host in the bench, as duel-relay asks for its own:
// the forwarder and the players must not lose what the relay would keep.
void WideBuffers(ENetHost* host) {
  if (!host) return;
  enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
  enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
}

struct Options {
  int players = 20000;
  int relayThreads = 0;  // 0: the relay's own default
  int clientThreads = 4;
  int seconds = 20;
  int directPlayers = 0;  // 0: as many as the other paths
  int warmupSeconds = 3;
  int connectsPerSecond = 2000;  // players arriving, all client threads together
};

// ---- child processes ----

struct Child {
  pid_t pid = -1;
  std::vector<int> ports;
};

// Runs `argv`, waits for a line holding `marker`, and reads the ports after `key` ("hosts: 1,2,3").
Child Spawn(std::vector<std::string> argv, const std::string& key) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  // Its log lines (the relay's go to standard error) are not the bench's report.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> raw;
  for (auto& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  Child child;
  if (posix_spawn(&child.pid, argv[0].c_str(), &actions, nullptr, raw.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + argv[0]);
  }
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string out;
  auto deadline = Clock::now() + 30s;
  while (out.find(key) == std::string::npos || out.find('\n', out.find(key)) == std::string::npos) {
    pollfd p{fds[0], POLLIN, 0};
    if (Clock::now() > deadline || poll(&p, 1, 1000) < 0) throw std::runtime_error(argv[0] + " not ready: " + out);
    char buf[512];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) {
      if (Clock::now() > deadline) throw std::runtime_error(argv[0] + " exited: " + out);
      continue;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  // The child's later lines go nowhere; a full pipe must not stop it.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  std::thread([fd = fds[0]] {
    char buf[4096];
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, -1);
      if (read(fd, buf, sizeof buf) == 0) break;
    }
    close(fd);
  }).detach();
  std::size_t at = out.find(key) + key.size();
  std::size_t end = out.find_first_not_of("0123456789,", at);
  std::string list = out.substr(at, end - at);
  for (std::size_t i = 0; i < list.size();) {
    std::size_t comma = list.find(',', i);
    child.ports.push_back(std::stoi(list.substr(i, comma - i)));
    i = comma == std::string::npos ? list.size() : comma + 1;
  }
  return child;
}

void Stop(Child& c) {
  if (c.pid <= 0) return;
  kill(c.pid, SIGTERM);
  int status = 0;
  waitpid(c.pid, &status, 0);
  c.pid = -1;
}

// User plus system CPU seconds of a process so far.
double CpuSeconds(pid_t pid) {
  std::string path = "/proc/" + std::to_string(pid) + "/stat";
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return 0;
  char buf[2048];
  std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  const char* p = std::strrchr(buf, ')');
  unsigned long utime = 0, stime = 0;
  // Fields after the name: state (3) ... utime (14), stime (15).
  if (p) std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime);
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// ---- the bare forwarder (the same program, run as a child) ----

int RunForwarder(int threads) {
  std::vector<ENetHost*> hosts;
  std::string ports;
  for (int i = 0; i < threads; ++i) {
    ENetAddress a{};
    enet_address_set_host_ip(&a, "127.0.0.1");
    a.port = 0;
    ENetHost* h = enet_host_create(&a, 4095, net::kChannelCount, 0, 0);
    if (!h) return 1;
    WideBuffers(h);
    ENetAddress bound{};
    enet_socket_get_address(h->socket, &bound);
    ports += (i ? "," : "") + std::to_string(bound.port);
    hosts.push_back(h);
  }
  std::printf("forwarder ready (hosts: %s)\n", ports.c_str());
  std::fflush(stdout);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  for (ENetHost* h : hosts) {
    workers.emplace_back([h, &stop] {
      // The first packet of a peer names its match; later ones go to the partner.
      std::map<std::uint32_t, std::vector<ENetPeer*>> matches;
      while (!stop) {
        ENetEvent e;
        if (enet_host_service(h, &e, 5) <= 0) continue;
        do {
          if (e.type == ENET_EVENT_TYPE_RECEIVE) {
            auto* partner = static_cast<ENetPeer*>(e.peer->data);
            if (e.peer->data == nullptr && e.packet->dataLength == 4) {
              std::uint32_t match;
              std::memcpy(&match, e.packet->data, 4);
              auto& pair = matches[match];
              pair.push_back(e.peer);
              if (pair.size() == 2) {
                pair[0]->data = pair[1];
                pair[1]->data = pair[0];
              }
              enet_packet_destroy(e.packet);
            } else if (partner) {
              enet_peer_send(partner, e.channelID, e.packet);
            } else {
              enet_packet_destroy(e.packet);
            }
          }
        } while (enet_host_check_events(h, &e) > 0);
        // Forwarded at once, not on the next wait.
        enet_host_flush(h);
      }
    });
  }
  int signal = 0;
  sigwait(&set, &signal);
  stop = true;
  for (auto& w : workers) w.join();
  for (ENetHost* h : hosts) enet_host_destroy(h);
  return 0;
}

// ---- simulated players ----

enum class Path { kDirect, kForwarder, kRelay };
const char* PathName(Path p) { return p == Path::kDirect ? "direct" : p == Path::kForwarder ? "forwarder" : "relay"; }

struct Player;
struct Match {
  int index = 0;
  Player* one = nullptr;
  Player* two = nullptr;
  bool roomReady = false;                                   // player one is in its room (relay)
  std::vector<double> sentAt = std::vector<double>(64, 0);  // by tick number, a ring
};

struct Player {
  Match* match = nullptr;
  bool one = false;
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  enum class Phase { kIdle, kConnecting, kWelcoming, kLobby, kJoining, kInRoom, kStreaming } phase = Phase::kIdle;
  double nextTry = 0;
  // Object ids: player one's two fighters, player two's relay.
  std::vector<std::uint32_t> objects;
  std::uint32_t tick = 0;
  // Last time each of this player's entries went, and its items.
  std::map<std::uint32_t, std::pair<double, std::vector<net::StreamItem>>> sent;
  std::optional<net::Redirect> redirect;
  bool partnerSeen = false;
};

struct Totals {
  std::atomic<std::uint64_t> received{0};
  // Players the relay turned away as full, and for any other cause (the last one's code).
  std::atomic<int> refusedFull{0}, refusedOther{0}, otherCode{0};
  std::mutex mutex;
  std::vector<double> latencyUs;
  bool measuring = false;
};

std::vector<net::StreamItem> Bools(int n, std::uint32_t pattern) {
  std::vector<net::StreamItem> out;
  for (int i = 0; i < n; ++i) out.emplace_back(((pattern >> (i % 32)) & 1) != 0);
  return out;
}

void SendMessage(ENetPeer* peer, const net::Message& m, bool reliable) {
  auto bytes = net::Encode(m);
  ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (enet_peer_send(peer, reliable ? net::kReliableChannel : net::kStreamChannel, p) != 0) enet_packet_destroy(p);
}

// One client thread: its hosts, its players, its matches.
class ClientThread {
 public:
  ClientThread(Path path, std::vector<Match*> matches, std::vector<ENetAddress> servers, Totals& totals,
               double matchesPerSecond)
      : path_(path),
        matches_(std::move(matches)),
        servers_(std::move(servers)),
        totals_(totals),
        matchesPerSecond_(matchesPerSecond) {}

  void Run(std::atomic<bool>& stop) {
    const int perHost = 400;
    int players = static_cast<int>(matches_.size()) * 2;
    // At least two, so that a match's players never share one (the direct path connects them).
    for (int i = 0; i < std::max(2, (players + perHost - 1) / perHost); ++i) {
      ENetAddress a{};
      enet_address_set_host_ip(&a, "127.0.0.1");
      a.port = 0;
      // Twice the players: a redirected player holds its old peer while the new one connects.
      hosts_.push_back(enet_host_create(&a, 2 * perHost + 8, net::kChannelCount, 0, 0));
      WideBuffers(hosts_.back());
    }
    const std::size_t count = hosts_.size();
    for (std::size_t i = 0; i < matches_.size(); ++i) {
      std::size_t h = (2 * i / perHost) % count;
      matches_[i]->one->host = hosts_[h];
      matches_[i]->two->host = hosts_[(h + 1) % count];
      byIndex_[matches_[i]->index] = matches_[i];
    }
    double nextTick = NowUs();
    std::size_t started = 0;
    const double begun = NowUs();
    while (!stop) {
      double now = NowUs();
      // Players arrive at a steady rate, as at a busy node, not in one stampede
      // of handshakes whose losses and resends outlast the Hello deadline.
      const auto due = static_cast<std::size_t>((now - begun) / 1e6 * matchesPerSecond_) + 1;
      while (started < std::min(due, matches_.size())) Start(*matches_[started++], now);
      for (ENetHost* h : hosts_) {
        ENetEvent e;
        while (enet_host_service(h, &e, 0) > 0) On(e, now);
      }
      if (now >= nextTick) {
        nextTick += 50000;
        if (nextTick < now) nextTick = now + 50000;
        for (Match* m : matches_) Stream(*m, now);
      }
      for (Match* m : matches_) Retry(*m, now);
      std::this_thread::sleep_for(1ms);
    }
    for (ENetHost* h : hosts_) {
      sentBytes += h->totalSentData;
      receivedBytes += h->totalReceivedData;
      enet_host_destroy(h);
    }
  }

  int Streaming() const {
    int n = 0;
    for (Match* m : matches_)
      n += m->one->phase == Player::Phase::kStreaming && m->two->phase == Player::Phase::kStreaming;
    return n;
  }
  std::uint64_t Sent() const {
    std::uint64_t s = 0;
    for (ENetHost* h : hosts_) s += h->totalSentData;
    return s;
  }
  std::uint64_t Received() const {
    std::uint64_t s = 0;
    for (ENetHost* h : hosts_) s += h->totalReceivedData;
    return s;
  }
  std::uint64_t sentBytes = 0, receivedBytes = 0;

 private:
  void Connect(Player& p, const ENetAddress& to) {
    p.peer = enet_host_connect(p.host, &to, net::kChannelCount, 0);
    if (!p.peer) return;
    p.peer->data = &p;
    enet_peer_timeout(p.peer, 0, 20000, 60000);
    p.phase = Player::Phase::kConnecting;
  }

  void Start(Match& m, double now) {
    if (path_ == Path::kDirect) {
      // Player two listens on its own host; player one connects to it.
      ENetAddress a{};
      enet_socket_get_address(m.two->host->socket, &a);
      enet_address_set_host_ip(&a, "127.0.0.1");
      Connect(*m.one, a);
      m.two->phase = Player::Phase::kConnecting;
      return;
    }
    // Both players of a match on one server host; the relay may still place the room elsewhere.
    const ENetAddress& server = servers_[static_cast<std::size_t>(m.index) % servers_.size()];
    Connect(*m.one, server);
    Connect(*m.two, server);
    m.one->nextTry = now;
  }

  void On(const ENetEvent& e, double now) {
    auto* p = static_cast<Player*>(e.peer->data);
    if (e.type == ENET_EVENT_TYPE_CONNECT) {
      // Direct path: player one reached player two's host, which learns the match from the first packet.
      if (!p) return;
      if (path_ != Path::kRelay) {
        std::uint32_t id = static_cast<std::uint32_t>(p->match->index);
        ENetPacket* packet = enet_packet_create(&id, 4, ENET_PACKET_FLAG_RELIABLE);
        enet_peer_send(p->peer, net::kReliableChannel, packet);
        p->phase = Player::Phase::kStreaming;
      } else {
        SendMessage(p->peer, net::Hello{"", p->one ? "one" : "two"}, true);
        p->phase = Player::Phase::kWelcoming;
      }
      return;
    }
    if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
      if (p && p->peer == e.peer) {
        p->peer = nullptr;
        p->phase = Player::Phase::kIdle;
      }
      return;
    }
    if (e.type != ENET_EVENT_TYPE_RECEIVE) return;
    if (!p) {
      if (path_ == Path::kDirect && e.packet->dataLength == 4) {
        std::uint32_t index;
        std::memcpy(&index, e.packet->data, 4);
        if (auto it = byIndex_.find(static_cast<int>(index)); it != byIndex_.end() && !it->second->two->peer) {
          it->second->two->peer = e.peer;
          e.peer->data = it->second->two;
          it->second->two->phase = Player::Phase::kStreaming;
        }
      }
      enet_packet_destroy(e.packet);
      return;
    }
    auto decoded = net::Decode({e.packet->data, e.packet->dataLength});
    enet_packet_destroy(e.packet);
    if (!decoded.message) return;
    OnMessage(*p, *decoded.message, now);
  }

  void OnMessage(Player& p, const net::Message& m, double now) {
    if (const auto* s = std::get_if<net::Stream>(&m)) {
      ++totals_.received;
      for (const auto& entry : s->entries) {
        if (entry.objectId != net::kFirstSceneObjectId || entry.items.empty()) continue;
        auto* seq = std::get_if<float>(&entry.items[0]);
        if (!seq || !p.match) continue;
        auto tick = static_cast<std::uint32_t>(*seq);
        double at = p.match->sentAt[tick % p.match->sentAt.size()];
        if (at > 0 && totals_.measuring) {
          std::lock_guard lock(totals_.mutex);
          totals_.latencyUs.push_back(now - at);
        }
      }
      return;
    }
    if (const auto* refused = std::get_if<net::Refused>(&m)) {
      ++(refused->code == net::ResultCode::kRelayFull ? totals_.refusedFull : totals_.refusedOther);
      if (refused->code != net::ResultCode::kRelayFull) totals_.otherCode = static_cast<int>(refused->code);
      return;
    }
    if (std::holds_alternative<net::Welcome>(m)) {
      if (p.redirect) {
        SendMessage(p.peer, net::JoinRoom{p.redirect->room, net::kJoinPlaced, p.redirect->ticket}, true);
        p.redirect.reset();
        p.phase = Player::Phase::kJoining;
      } else {
        p.phase = Player::Phase::kLobby;
        p.nextTry = now;
      }
    } else if (const auto* r = std::get_if<net::Redirect>(&m)) {
      ENetAddress to{};
      std::string address = r->address;
      auto colon = address.rfind(':');
      enet_address_set_host(&to, address.substr(0, colon).c_str());
      to.port = static_cast<enet_uint16>(std::stoi(address.substr(colon + 1)));
      p.redirect = *r;
      enet_peer_disconnect_later(p.peer, 0);
      p.peer->data = nullptr;
      Connect(p, to);
    } else if (const auto* joined = std::get_if<net::JoinedRoom>(&m)) {
      (void)joined;
      p.phase = Player::Phase::kInRoom;
      if (p.one) {
        p.match->roomReady = true;
        SendMessage(p.peer, net::LoadScene{"OnlineArena"}, true);
        for (std::uint32_t tag : {1u, 2u}) SendMessage(p.peer, net::CreateObject{tag, "fighter", 0, 0, 0, 0, 0}, true);
      } else {
        SendMessage(p.peer, net::CreateObject{3, "relay", 0, 0, 0, 0, 0}, true);
      }
    } else if (std::holds_alternative<net::JoinRoomFailed>(m) || std::holds_alternative<net::CreateRoomFailed>(m)) {
      p.phase = Player::Phase::kLobby;
      p.nextTry = now + 200000;
    } else if (const auto* created = std::get_if<net::ObjectCreated>(&m)) {
      if ((p.one && created->tag <= 2 && created->owner == 1) || (!p.one && created->tag == 3 && created->owner != 1)) {
        p.objects.push_back(created->objectId);
      }
      if (p.one ? p.objects.size() == 2 : p.objects.size() == 1) p.phase = Player::Phase::kStreaming;
    }
  }

  void Retry(Match& m, double now) {
    if (path_ != Path::kRelay) return;
    for (Player* p : {m.one, m.two}) {
      if (p->phase != Player::Phase::kLobby || now < p->nextTry) continue;
      if (!p->one && !m.roomReady) continue;
      std::string room = "m" + std::to_string(m.index);
      if (p->one) {
        SendMessage(p->peer, net::CreateRoom{room, 2, 0}, true);
      } else {
        SendMessage(p->peer, net::JoinRoom{room, 0, {}}, true);
      }
      p->phase = Player::Phase::kJoining;
    }
  }

  // One send tick of a match, as the game's client does it.
  void Stream(Match& m, double now) {
    std::uint32_t t = m.one->tick++;
    std::uint32_t round = t / 180;  // a 9-second round
    std::vector<net::StreamEntry> one, two;
    auto offer = [&](Player& p, std::vector<net::StreamEntry>& out, std::uint32_t id,
                     std::vector<net::StreamItem> items, bool always) {
      auto& last = p.sent[id];
      if (!always && last.second == items && now - last.first < 1e6) return;
      last = {now, items};
      out.push_back({id, std::move(items)});
    };
    if (m.one->phase == Player::Phase::kStreaming) {
      m.sentAt[t % m.sentAt.size()] = now;
      std::uint32_t f1 = path_ == Path::kRelay ? m.one->objects[0] : 1,
                    f2 = path_ == Path::kRelay ? m.one->objects[1] : 2;
      // The clock: countdown (here the tick, to time the trip), two healths.
      offer(*m.one, one, net::kFirstSceneObjectId,
            {static_cast<float>(t % (1u << 20)), std::int32_t{3}, std::int32_t{static_cast<int>(round % 4)}}, true);
      offer(*m.one, one, net::kFirstSceneObjectId + 1, Bools(4, 1), false);
      // Fighters change with the round's phases: choice, exchange, reset.
      std::uint32_t phase = (t % 180) / 60;
      offer(*m.one, one, f1, Bools(27, (round * 7 + phase) * 2654435761u), false);
      offer(*m.one, one, f2, Bools(27, (round * 5 + phase) * 2246822519u), false);
      SendMessage(m.one->peer, net::Stream{std::move(one)}, false);
    }
    if (m.two->phase == Player::Phase::kStreaming) {
      std::uint32_t relayId = path_ == Path::kRelay ? m.two->objects[0] : 3;
      offer(*m.two, two, relayId, Bools(11, (round * 3 + (t % 180) / 90) * 40503u), false);
      if (!two.empty()) SendMessage(m.two->peer, net::Stream{std::move(two)}, false);
    }
  }

  Path path_;
  std::vector<Match*> matches_;
  std::vector<ENetAddress> servers_;
  Totals& totals_;
  double matchesPerSecond_;
  std::vector<ENetHost*> hosts_;
  std::map<int, Match*> byIndex_;
};

struct Result {
  Path path;
  int players = 0, matches = 0, held = 0;
  double cpu = 0;        // cores of the server process
  double clientCpu = 0;  // cores of this program's simulated players
  double p50 = 0, p99 = 0;
  double upBytes = 0, downBytes = 0;  // per player per second
  double rate = 0;                    // stream messages delivered per second
  int refusedFull = 0, refusedOther = 0;
  net::ResultCode otherCode = net::ResultCode::kOk;
};

double Percentile(std::vector<double>& v, double q) {
  if (v.empty()) return 0;
  std::size_t k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k];
}

Result RunPath(Path path, int players, const Options& o, std::vector<int> ports, pid_t server) {
  int matchCount = players / 2;
  std::vector<std::unique_ptr<Match>> matches;
  std::vector<std::unique_ptr<Player>> everyone;
  for (int i = 0; i < matchCount; ++i) {
    auto m = std::make_unique<Match>();
    m->index = i;
    for (bool one : {true, false}) {
      auto p = std::make_unique<Player>();
      p->match = m.get();
      p->one = one;
      (one ? m->one : m->two) = p.get();
      everyone.push_back(std::move(p));
    }
    matches.push_back(std::move(m));
  }
  std::vector<ENetAddress> servers;
  for (int port : ports) {
    ENetAddress a{};
    enet_address_set_host_ip(&a, "127.0.0.1");
    a.port = static_cast<enet_uint16>(port);
    servers.push_back(a);
  }
  Totals totals;
  std::atomic<bool> stop{false};
  std::vector<std::unique_ptr<ClientThread>> clients;
  int threads = std::max(1, std::min(o.clientThreads, matchCount));
  for (int t = 0; t < threads; ++t) {
    std::vector<Match*> mine;
    for (int i = t; i < matchCount; i += threads) mine.push_back(matches[static_cast<std::size_t>(i)].get());
    clients.push_back(std::make_unique<ClientThread>(path, mine, servers, totals,
                                                     o.connectsPerSecond / 2.0 / threads));
  }
  std::vector<std::thread> workers;
  for (auto& c : clients) workers.emplace_back([&c, &stop] { c->Run(stop); });

  auto streaming = [&] {
    int n = 0;
    for (auto& c : clients) n += c->Streaming();
    return n;
  };
  // Set-up: until every match streams or a minute has gone.
  auto setupEnd = Clock::now() + 60s;
  while (streaming() < matchCount && Clock::now() < setupEnd) std::this_thread::sleep_for(200ms);
  std::this_thread::sleep_for(std::chrono::seconds(o.warmupSeconds));

  auto sum = [&](auto f) {
    std::uint64_t s = 0;
    for (auto& c : clients) s += (c.get()->*f)();
    return s;
  };
  // Host counters are read while the threads run: a torn read is a few bytes in millions.
  std::uint64_t sent0 = sum(&ClientThread::Sent), received0 = sum(&ClientThread::Received);
  std::uint64_t messages0 = totals.received;
  double cpu0 = server > 0 ? CpuSeconds(server) : 0;
  double self0 = CpuSeconds(getpid());
  {
    std::lock_guard lock(totals.mutex);
    totals.measuring = true;
  }
  auto t0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(o.seconds));
  double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
  {
    std::lock_guard lock(totals.mutex);
    totals.measuring = false;
  }
  Result r;
  r.path = path;
  r.players = players;
  r.matches = matchCount;
  r.held = streaming();
  r.cpu = server > 0 ? (CpuSeconds(server) - cpu0) / elapsed : 0;
  r.clientCpu = (CpuSeconds(getpid()) - self0) / elapsed;
  r.rate = static_cast<double>(totals.received - messages0) / elapsed;
  r.upBytes = static_cast<double>(sum(&ClientThread::Sent) - sent0) / elapsed / players;
  r.downBytes = static_cast<double>(sum(&ClientThread::Received) - received0) / elapsed / players;
  r.refusedFull = totals.refusedFull;
  r.refusedOther = totals.refusedOther;
  r.otherCode = static_cast<net::ResultCode>(totals.otherCode.load());
  {
    std::lock_guard lock(totals.mutex);
    r.p50 = Percentile(totals.latencyUs, 0.5) / 1000.0;
    r.p99 = Percentile(totals.latencyUs, 0.99) / 1000.0;
  }
  stop = true;
  for (auto& w : workers) w.join();
  return r;
}

// `base`: the path the added latency is taken over (direct for the forwarder, the forwarder for the relay).
void Print(const Result& r, const Result* base) {
  std::printf(
      "%-9s players %6d/%d  matches %5d/%d  server CPU %5.2f cores (clients %4.2f)  latency p50 %6.2f ms p99 %6.2f ms",
      PathName(r.path), r.held * 2, r.players, r.held, r.matches, r.cpu, r.clientCpu, r.p50, r.p99);
  if (base) {
    std::printf("  (over %s: p50 %+.2f p99 %+.2f)", PathName(base->path), r.p50 - base->p50, r.p99 - base->p99);
  }
  std::printf("  bytes/player/s up %6.0f down %6.0f  streams delivered %8.0f/s", r.upBytes, r.downBytes, r.rate);
  if (r.refusedFull + r.refusedOther > 0) {
    std::printf("  refused: %d full, %d other", r.refusedFull, r.refusedOther);
    if (r.refusedOther > 0) std::printf(" (%s)", net::ResultCodeName(r.otherCode));
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  bool forwarder = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> int {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "relay_bench: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return std::atoi(argv[++i]);
    };
    if (a == "--players") {
      o.players = value();
    } else if (a == "--relay-threads") {
      o.relayThreads = value();
    } else if (a == "--client-threads") {
      o.clientThreads = value();
    } else if (a == "--seconds") {
      o.seconds = value();
    } else if (a == "--direct-players") {
      o.directPlayers = value();
    } else if (a == "--connects-per-second") {
      o.connectsPerSecond = std::max(2, value());
    } else if (a == "--forwarder") {
      forwarder = true;
    } else {
      std::printf(
          "usage: relay_bench [--players N] [--relay-threads T] [--client-threads C] [--seconds S] "
          "[--direct-players N] [--connects-per-second R]\n"
          "Defaults: 20000 players (10000 matches), the relay's own hosts (--relay-threads T passes\n"
          "--threads T), the forwarder with as many hosts, 4 client threads, 20 s measured, the direct\n"
          "baseline with as many players, players arriving at 2000 a second. Needs a few cores to\n"
          "itself for the full count.\n");
      return a == "--help" ? 0 : 2;
    }
  }
  enet_initialize();
  if (forwarder) return RunForwarder(o.relayThreads);
  o.players -= o.players % 2;

  // The relay with its defaults, and --threads only when asked for.
  std::vector<std::string> relayArgs = {DUEL_RELAY_BIN, "--listen", "127.0.0.1:0"};
  if (o.relayThreads > 0) relayArgs.insert(relayArgs.end(), {"--threads", std::to_string(o.relayThreads)});
  // How many hosts it opens, for a forwarder of the same shape.
  Child probe = Spawn(relayArgs, "hosts: ");
  const int hosts = static_cast<int>(probe.ports.size());
  Stop(probe);

  std::printf("relay_bench: %d players in %d matches, 20 Hz, %d s measured, %d relay and forwarder hosts, %d client threads\n",
              o.players, o.players / 2, o.seconds, hosts, o.clientThreads);
  std::fflush(stdout);
  int directPlayers = o.directPlayers > 0 ? std::min(o.directPlayers, o.players) : o.players;
  Result direct = RunPath(Path::kDirect, directPlayers - directPlayers % 2, o, {}, -1);
  Print(direct, nullptr);
  std::fflush(stdout);

  std::string self = "/proc/self/exe";
  char exe[4096];
  ssize_t n = readlink(self.c_str(), exe, sizeof exe - 1);
  exe[n > 0 ? n : 0] = 0;
  Child fwd = Spawn({exe, "--forwarder", "--relay-threads", std::to_string(hosts)}, "hosts: ");
  Result bare = RunPath(Path::kForwarder, o.players, o, fwd.ports, fwd.pid);
  Stop(fwd);
  Print(bare, &direct);
  std::fflush(stdout);

  Child relay = Spawn(relayArgs, "hosts: ");
  Result through = RunPath(Path::kRelay, o.players, o, relay.ports, relay.pid);
  Stop(relay);
  Print(through, &bare);

  // The relay against the bare forwarder of this run: what the protocol costs, not the machine.
  const double addedP99 = through.p99 - bare.p99;
  std::printf(
      "goals: %d of %d players held %s (all, none refused); p99 added over the forwarder %.2f ms %s (< 2);"
      " bytes/player/s %.0f up %.0f down %s (<= 1024); rate %.0f%% of the forwarder %s (>= 70%%)\n",
      through.held * 2, o.players,
      through.held * 2 == o.players && through.refusedFull + through.refusedOther == 0 ? "met" : "missed", addedP99,
      addedP99 < 2 ? "met" : "missed", through.upBytes, through.downBytes,
      std::max(through.upBytes, through.downBytes) <= 1024 ? "met" : "missed",
      bare.rate > 0 ? 100.0 * through.rate / bare.rate : 0.0,
      bare.rate > 0 && through.rate >= 0.7 * bare.rate ? "met" : "missed");
  if (bare.held * 2 != o.players) {
    std::printf("note: the forwarder held %d of %d players: the comparison is with fewer\n", bare.held * 2, o.players);
  }
  enet_deinitialize();
  return 0;
}
