/*
 * Gives store tests faults they can switch on and off: a relay that stops passing bytes, a small
 * tmpfs folder that fills up or turns read-only, files locked by attribute, and a PostgreSQL
 * cluster that crashes. The relay works on a thread of its own and shares two atomic flags and its
 * listening socket with the test's thread; the others act within the caller's call. Each factory
 * hands back either a working fixture or an empty optional with the reason in `why`, so a test can
 * skip itself. Destructors undo the fault, and an emptied path or list marks a moved-from object
 * that has nothing left to undo.
 */
#include "server/store_fixtures.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <vector>

namespace server_test {
namespace {

std::string QueryValue(const std::string& url, const std::string& key) {
  auto at = url.find(key + "=");
  if (at == std::string::npos) return "";
  at += key.size() + 1;
  return url.substr(at, url.find('&', at) - at);
}

int ConnectUnix(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Sets or clears the immutable attribute of `path`; 0 or the errno.
int SetImmutable(const std::string& path, bool immutable) {
  // Reading rights are enough for the attribute calls, and an immutable file could not be opened
  // for writing when the attribute is to be cleared.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int flags = 0;
  int rc = ioctl(fd, FS_IOC_GETFLAGS, &flags);
  if (rc == 0) {
    // The file's other attributes are read first and written back unchanged.
    flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    rc = ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  // Saved before `close`, which may overwrite errno.
  const int error = rc == 0 ? 0 : errno;
  close(fd);
  return error;
}

// Runs scripts/pg_cluster.sh with `action` on `dir`; its standard output, or
// nothing when it failed. Only our own words and a folder we made reach the shell.
std::optional<std::string> PgCluster(const std::string& action, const std::string& dir) {
  // Durable: a crash must not take back what it acknowledged.
  const std::string command = std::string("PG_CLUSTER_DURABLE=1 '") + DUEL_SOURCE_DIR + "/scripts/pg_cluster.sh' " + action + " '" + dir +
                              "' 2>>'" + dir + ".log'";
  // The script's error output is appended to a log beside `dir`, not inside it, so it outlives the
  // folder and `Start` can point to it.
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string output;
  char buffer[512];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  // `pclose` waits for the script to end; any exit status but 0 discards the output.
  if (pclose(pipe) != 0) return std::nullopt;
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

// Copies what is waiting on `from` to `to`; false when either side is done.
bool Forward(int from, int to) {
  char buffer[16384];
  ssize_t n = read(from, buffer, sizeof buffer);
  if (n <= 0) return false;
  for (ssize_t sent = 0; sent < n;) {
    // A stream socket may take only part of the data, so the rest is sent in further rounds.
    ssize_t w = write(to, buffer + sent, static_cast<std::size_t>(n - sent));
    if (w <= 0) return false;
    sent += w;
  }
  return true;
}

}  // namespace

std::optional<PostgresSocket> TestPostgresSocket() {
  const char* url = std::getenv("DUEL_TEST_POSTGRES");
  if (!url) return std::nullopt;
  PostgresSocket socket{QueryValue(url, "host"), QueryValue(url, "user")};
  // A host that is no absolute path means a TCP address, which has no socket file to relay to.
  if (socket.path.empty() || socket.path[0] != '/') return std::nullopt;
  std::string port = QueryValue(url, "port");
  // PostgreSQL names its socket file after the port: host "/tmp/pg" without a port gives
  // "/tmp/pg/.s.PGSQL.5432".
  socket.path += "/.s.PGSQL." + (port.empty() ? std::string("5432") : port);
  return socket;
}

StallingProxy::StallingProxy(std::string unixSocket) : target_(std::move(unixSocket)) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof addr;
  // The port was left at 0, so the kernel picks a free one and `getsockname` reads it back. The
  // destructor does not run when a constructor throws, hence the `close` here.
  if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener_, 64) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
    close(listener_);
    throw std::runtime_error("proxy cannot listen");
  }
  port_ = ntohs(addr.sin_port);
  // Started last, because `Loop` uses the listener at once.
  thread_ = std::thread([this] { Loop(); });
}

StallingProxy::~StallingProxy() {
  stop_ = true;
  // `Loop` must have ended before the listener it polls is closed; it closes the relayed pairs
  // itself.
  thread_.join();
  close(listener_);
}

void StallingProxy::Loop() {
  struct Pair {
    int client;
    int server;
  };
  std::vector<Pair> pairs;
  while (!stop_) {
    const bool stalled = stalled_;
    std::vector<pollfd> fds{{listener_, POLLIN, 0}};
    // A stalled proxy reads nothing, so what either side sends stays unanswered.
    if (!stalled) {
      for (const Pair& p : pairs) {
        fds.push_back({p.client, POLLIN, 0});
        fds.push_back({p.server, POLLIN, 0});
      }
    }
    // The 20 ms limit lets the loop notice `stop_` and `stalled_` even when no socket has news.
    if (poll(fds.data(), fds.size(), 20) <= 0) continue;
    // Pairs accepted below were not polled this round.
    const std::size_t polled = (fds.size() - 1) / 2;
    std::vector<Pair> alive;
    for (std::size_t i = 0; i < polled; ++i) {
      // Slot 0 is the listener, so pair i sits at 1 + 2i and 2 + 2i. With two pairs there are five
      // slots, `polled` is 2, and pair 1 uses slots 3 and 4. While stalled only slot 0 exists,
      // `polled` is 0, and the pairs are carried over untouched.
      const pollfd& c = fds[1 + 2 * i];
      const pollfd& s = fds[2 + 2 * i];
      bool ok = true;
      // A hang-up also goes through `Forward`, so bytes sent before it are still passed on until
      // `read` reports the end.
      if (c.revents & (POLLIN | POLLHUP | POLLERR)) ok = Forward(pairs[i].client, pairs[i].server);
      if (ok && (s.revents & (POLLIN | POLLHUP | POLLERR))) ok = Forward(pairs[i].server, pairs[i].client);
      if (ok) {
        alive.push_back(pairs[i]);
      } else {
        close(pairs[i].client);
        close(pairs[i].server);
      }
    }
    for (std::size_t i = polled; i < pairs.size(); ++i) alive.push_back(pairs[i]);
    pairs.swap(alive);
    // New connections are accepted during a stall too, but their bytes wait. One is taken per
    // round; the rest stay in the backlog.
    if (fds[0].revents & POLLIN) {
      int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) {
        int server = ConnectUnix(target_);
        if (server < 0) {
          close(client);
        } else {
          pairs.push_back({client, server});
        }
      }
    }
  }
  for (const Pair& p : pairs) {
    close(p.client);
    close(p.server);
  }
}

std::optional<SmallFolder> SmallFolder::Mount(std::size_t megabytes, std::string& why) {
  std::random_device random;
  auto path = std::filesystem::temp_directory_path() /
              ("duel-small-" + std::to_string(getpid()) + "-" + std::to_string(random()));
  std::filesystem::create_directories(path);
  const std::string options = "size=" + std::to_string(megabytes) + "m,mode=0700";
  if (mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    why = "cannot mount a small tmpfs folder here (" + std::string(std::strerror(errno)) +
          "); the test needs the right to mount";
    std::filesystem::remove(path);
    return std::nullopt;
  }
  return SmallFolder(path.string());
}

SmallFolder::~SmallFolder() {
  if (path_.empty()) return;
  // A lazy unmount succeeds even while a process still has files open there, so the folder beneath
  // can be removed.
  umount2(path_.c_str(), MNT_DETACH);
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

bool SmallFolder::SetReadOnly(bool readOnly) {
  unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
  // The kernel refuses to go read-only while a file in the folder is open for writing, so the
  // store must be closed first.
  return mount("tmpfs", path_.c_str(), "tmpfs", flags, nullptr) == 0;
}

void SmallFolder::Fill() {
  int fd = open((path_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create the filler file");
  std::vector<char> block(65536, 'x');
  // Big blocks, then small ones for the last bytes.
  for (std::size_t size = block.size(); size >= 512; size /= 8) {
    // Sizes run 65536, 8192, 1024; a short or failed write moves on to the next.
    while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {}
  }
  close(fd);
}

void SmallFolder::Empty() {
  std::error_code ec;
  std::filesystem::remove(path_ + "/filler", ec);
}

std::optional<ImmutableFiles> ImmutableFiles::Set(const std::vector<std::string>& paths, std::string& why) {
  ImmutableFiles files({});
  for (const auto& path : paths) {
    // Only files already changed are in `files`, so when a later one fails, the early return
    // destroys it and makes the earlier ones writable again.
    if (int error = SetImmutable(path, true)) {
      why = "cannot make " + path + " immutable (" + std::strerror(error) +
            "); the test needs that right and a file system that has the attribute";
      return std::nullopt;
    }
    files.paths_.push_back(path);
  }
  return files;
}

void ImmutableFiles::Release() {
  for (const auto& path : paths_) SetImmutable(path, false);
  paths_.clear();
}

std::optional<OwnPostgresCluster> OwnPostgresCluster::Start(std::string& why) {
  std::random_device random;
  const auto dir = std::filesystem::temp_directory_path() /
                   ("duel-pg-" + std::to_string(getpid()) + "-" + std::to_string(random()));
  auto url = PgCluster("start", dir.string());
  if (!url || url->empty()) {
    why = "scripts/pg_cluster.sh could not start a cluster (see " + dir.string() + ".log)";
    // Clears up a half-started cluster but leaves the log, which `why` names.
    PgCluster("stop", dir.string());
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::remove(dir.string() + ".log", ec);
  return OwnPostgresCluster(dir.string(), *url);
}

OwnPostgresCluster::~OwnPostgresCluster() {
  if (dir_.empty()) return;
  PgCluster("stop", dir_);
  std::error_code ec;
  // Removed after the stop, whose own redirection creates the log anew.
  std::filesystem::remove(dir_ + ".log", ec);
}

// Success is the script's exit status alone; empty output still counts, unlike in `Start`, which
// needs a URL.
bool OwnPostgresCluster::Crash() { return PgCluster("crash", dir_).has_value(); }

bool OwnPostgresCluster::Resume() { return PgCluster("resume", dir_).has_value(); }

}  // namespace server_test
