#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <thread>

namespace server_test {

// A TCP relay on a loopback port to a unix socket (the test PostgreSQL) that
// can stop forwarding while keeping every connection open: to the server, a
// network that silently dropped the store.
class StallingProxy {
 public:
  explicit StallingProxy(std::string unixSocket);
  ~StallingProxy();
  StallingProxy(const StallingProxy&) = delete;
  StallingProxy& operator=(const StallingProxy&) = delete;

  int port() const { return port_; }
  void Stall(bool stalled) { stalled_ = stalled; }

 private:
  void Loop();

  std::string target_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stalled_{false};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The test PostgreSQL's unix socket and user, from DUEL_TEST_POSTGRES
// (postgresql:///duel?host=DIR&user=NAME, as scripts/pg_cluster.sh prints it).
struct PostgresSocket {
  std::string path;
  std::string user;
};
std::optional<PostgresSocket> TestPostgresSocket();

// A small tmpfs folder mounted for one test, which can be filled up or made
// read-only. Mounting needs privileges: `Mount` returns an empty optional
// with `why` set where the machine does not allow it.
class SmallFolder {
 public:
  static std::optional<SmallFolder> Mount(std::size_t megabytes, std::string& why);
  SmallFolder(SmallFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  SmallFolder& operator=(SmallFolder&&) = delete;
  ~SmallFolder();

  const std::string& path() const { return path_; }
  // Remounts the folder read-only or writable; false when that failed.
  bool SetReadOnly(bool readOnly);
  // Writes a file until the folder has no byte left; Empty removes it.
  void Fill();
  void Empty();

 private:
  explicit SmallFolder(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

}  // namespace server_test
