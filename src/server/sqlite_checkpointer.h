#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/sqlite_connection.h"

namespace server {

// Checkpoints the embedded store's write-ahead log on a thread of its own, so
// that no commit waits for pages to be copied into the database file. The
// connections that write report the log's length after each commit (through
// `Control()`); past `checkpointPages` not yet copied the thread copies them
// beside the writers. Under steady writes that never lets the log start over,
// since some commit always lands while the copy runs; past `walLimitPages` the
// thread therefore holds this process's writers and restarts the log. A reader
// on an old snapshot can keep the restart from finishing: it is tried again
// after each commit, so writers then get one group in per try and the log
// grows slowly until the reader lets go, instead of filling the disk.
class SqliteCheckpointer {
 public:
  struct Limits {
    int checkpointPages = 1000;
    int walLimitPages = 16384;
    // The longest a restart holds the writers, waiting for them and for
    // readers to leave the log.
    std::chrono::milliseconds restartWait{200};
    // After a failed checkpoint (full disk, read-only folder) the next waits this long.
    std::chrono::milliseconds retryAfter{250};
  };

  SqliteCheckpointer(std::string path, Limits limits);
  ~SqliteCheckpointer();
  SqliteCheckpointer(const SqliteCheckpointer&) = delete;
  SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

  // For each connection that writes the file. It may outlive the checkpointer.
  WalControl Control() const;
  // Ends the thread after the checkpoint in hand, if any.
  void Stop();

  // Prometheus lines: checkpoints run by mode, failures, pages in the log.
  void RenderMetrics(std::string& out) const;

 private:
  // What the commits' hook and the thread share; the hook may outlive this object.
  struct Shared {
    Limits limits;
    std::mutex mutex;
    std::condition_variable wake;
    bool due = false;
    bool stopping = false;
    std::atomic<int> walPages{0};
    // Of the log's pages, those the last checkpoint copied.
    std::atomic<int> copiedPages{0};
    void Committed(int walPages);
  };

  void Loop();
  // One round: a passive checkpoint, then a restart when the log is past its limit.
  void Run();
  // Sleeps up to `wait`; false once stopping.
  bool Pause(std::chrono::milliseconds wait);

  std::string path_;
  std::shared_ptr<Shared> shared_;
  std::unique_ptr<SqliteConnection> db_;
  std::atomic<std::uint64_t> passive_{0};
  std::atomic<std::uint64_t> restarts_{0};
  std::atomic<std::uint64_t> holdNanoseconds_{0};
  std::atomic<std::uint64_t> failures_{0};
  std::chrono::steady_clock::time_point lastLogged_{};
  std::uint64_t unlogged_ = 0;
  std::thread thread_;
};

}  // namespace server
