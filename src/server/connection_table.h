#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace server {

// What the table can ask of a connection it sheds; called on any thread.
class Sheddable {
 public:
  virtual ~Sheddable() = default;
  virtual void Shed() = 0;
};

// Every open connection, by client address, and which of them wait idle for
// a request, oldest first. A full server makes room by shedding the oldest
// idle connection (of the same address when that address is at its cap)
// instead of leaving new players in the backlog or failing accept on
// descriptors; only a server full of busy connections turns a newcomer away.
class ConnectionTable : public std::enable_shared_from_this<ConnectionTable> {
 public:
  ConnectionTable(std::size_t maxTotal, std::size_t maxPerAddress);

  // A connection's place in the table, for as long as it lives.
  class Slot {
   public:
    ~Slot();
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    // Waiting for the next request: may be shed from now on.
    void Idle(std::weak_ptr<Sheddable> connection);
    // A request arrived: no longer sheddable.
    void Busy();
    // On the connection's own loop, when the shed request reaches it: true
    // when it should close, false when a request came first.
    bool ConfirmShed();

   private:
    friend class ConnectionTable;
    enum class State { kBusy, kIdle, kShedding, kClosing };
    using Queue = std::list<Slot*>;
    Slot(std::shared_ptr<ConnectionTable> table, std::string address) : table_(std::move(table)), address_(address) {}
    std::shared_ptr<ConnectionTable> table_;
    std::string address_;
    State state_ = State::kBusy;
    std::weak_ptr<Sheddable> connection_;
    Queue::iterator inAll_;
    Queue::iterator inAddress_;
  };

  // Admits a connection from `address`, shedding an idle one when a cap is
  // reached; empty when the connection must be refused.
  std::unique_ptr<Slot> Admit(const std::string& address);
  // Sheds the oldest idle connection of all; false when none is idle (the
  // system ran out of descriptors before the cap was reached).
  bool ShedOldest();

  std::size_t Open() const;

 private:
  struct Address {
    std::size_t open = 0;
    std::size_t shedding = 0;
    Slot::Queue idle;
  };
  // Takes `slot` out of the idle queues; the caller sheds it outside the lock.
  std::shared_ptr<Sheddable> TakeLocked(Slot& slot);
  void Release(Slot& slot);

  const std::size_t maxTotal_;
  const std::size_t maxPerAddress_;
  mutable std::mutex mutex_;
  std::size_t open_ = 0;
  std::size_t shedding_ = 0;
  Slot::Queue idle_;
  std::unordered_map<std::string, Address> addresses_;
};

}  // namespace server
