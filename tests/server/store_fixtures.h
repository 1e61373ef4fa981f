#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// Files made immutable for one test (the file attribute, which keeps even
// root and descriptors already open from writing them): a store that cannot
// be written, while its mount and folder look as usual. Needs the right to
// set the attribute and a file system that has it; `why` tells otherwise.
class ImmutableFiles {
 public:
  static std::optional<ImmutableFiles> Set(const std::vector<std::string>& paths, std::string& why);
  ImmutableFiles(ImmutableFiles&& other) noexcept : paths_(std::move(other.paths_)) { other.paths_.clear(); }
  ImmutableFiles& operator=(ImmutableFiles&&) = delete;
  ~ImmutableFiles() { Release(); }
  // Makes them writable again.
  void Release();

 private:
  explicit ImmutableFiles(std::vector<std::string> paths) : paths_(std::move(paths)) {}
  std::vector<std::string> paths_;
};

// A PostgreSQL cluster of the test's own (scripts/pg_cluster.sh, durable), which
// it may crash and start again without disturbing the cluster other tests share.
class OwnPostgresCluster {
 public:
  static std::optional<OwnPostgresCluster> Start(std::string& why);
  OwnPostgresCluster(OwnPostgresCluster&& other) noexcept
      : dir_(std::move(other.dir_)), url_(std::move(other.url_)) {
    other.dir_.clear();
  }
  OwnPostgresCluster& operator=(OwnPostgresCluster&&) = delete;
  ~OwnPostgresCluster();

  const std::string& url() const { return url_; }
  // Stops every server process at once, as a crash would; true when done.
  bool Crash();
  // Starts the crashed cluster again; true when it is up.
  bool Resume();

 private:
  OwnPostgresCluster(std::string dir, std::string url) : dir_(std::move(dir)), url_(std::move(url)) {}
  std::string dir_;
  std::string url_;
};

}  // namespace server_test
