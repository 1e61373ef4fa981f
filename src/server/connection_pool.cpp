/*
 * Lends out store connections under a fixed cap. opened_ counts idle, lent and still-opening
 * connections alike, so Acquire waits until one is idle or the count has room. A Lease gives its
 * connection back through Release on destruction.
 */
#include "server/connection_pool.h"

namespace server {

ConnectionPool::Lease::~Lease() {
  if (conn_) pool_->Release(std::move(conn_));
}

ConnectionPool::ConnectionPool(Factory factory, std::size_t maxConnections, std::chrono::milliseconds wait)
    : factory_(std::move(factory)), maxConnections_(maxConnections < 1 ? 1 : maxConnections), wait_(wait) {}

ConnectionPool::Lease ConnectionPool::Acquire() {
  std::unique_lock lock(mutex_);
  if (!available_.wait_for(lock, wait_, [&] { return !idle_.empty() || opened_ < maxConnections_; })) {
    throw DatabaseError("no store connection became free in time", false, StoreFault::kUnavailable);
  }
  if (!idle_.empty()) {
    auto conn = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(conn));
  }
  // Counted before unlocking: with a cap of 4 and 3 opened, a thread arriving during the slow
  // factory call sees 4 and waits. A failed open returns the place.
  ++opened_;
  lock.unlock();
  try {
    return Lease(*this, factory_());
  } catch (...) {
    lock.lock();
    --opened_;
    available_.notify_one();
    throw;
  }
}

void ConnectionPool::Release(std::unique_ptr<DatabaseConnection> conn) {
  const bool usable = conn->Usable();
  if (!usable) conn.reset();
  {
    std::lock_guard lock(mutex_);
    if (usable) {
      idle_.push_back(std::move(conn));
    } else {
      --opened_;
    }
  }
  available_.notify_one();
}

void ConnectionPool::DropIdle() {
  // Destroyed after the lock is gone, so closing connections holds nobody up.
  std::vector<std::unique_ptr<DatabaseConnection>> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(idle_);
    opened_ -= dropped.size();
  }
  available_.notify_all();
}

}  // namespace server
