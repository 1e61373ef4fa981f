#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/database.h"

namespace server {

// Hands out store connections to the request threads, opening them lazily up
// to a fixed number; a connection is used by one thread at a time. One that
// is no longer usable is dropped when handed back, so the next is opened anew.
class ConnectionPool {
 public:
  using Factory = std::function<std::unique_ptr<DatabaseConnection>()>;

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<DatabaseConnection> conn) : pool_(&pool), conn_(std::move(conn)) {}
    Lease(Lease&&) = default;
    Lease& operator=(Lease&&) = delete;
    ~Lease();
    DatabaseConnection& operator*() const { return *conn_; }
    DatabaseConnection* operator->() const { return conn_.get(); }

   private:
    ConnectionPool* pool_;
    std::unique_ptr<DatabaseConnection> conn_;
  };

  // `wait` bounds the wait for a free connection.
  ConnectionPool(Factory factory, std::size_t maxConnections, std::chrono::milliseconds wait);
  // Throws DatabaseError (StoreFault::kUnavailable) when none is free in time.
  Lease Acquire();
  // Closes the idle connections: after the store was away they may be dead.
  void DropIdle();

 private:
  void Release(std::unique_ptr<DatabaseConnection> conn);

  Factory factory_;
  std::size_t maxConnections_;
  std::chrono::milliseconds wait_;
  std::size_t opened_ = 0;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<DatabaseConnection>> idle_;
};

}  // namespace server
