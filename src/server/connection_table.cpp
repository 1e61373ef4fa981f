/*
 * Caps open connections in total and per address, shedding idle ones to make room. A slot starts
 * busy, joins both idle queues on Idle, and turns to shedding when TakeLocked picks it; then
 * ConfirmShed closes it, unless Busy comes first. One mutex guards the counts, queues and slot
 * states.
 */
#include "server/connection_table.h"

namespace server {

ConnectionTable::ConnectionTable(std::size_t maxTotal, std::size_t maxPerAddress)
    : maxTotal_(maxTotal), maxPerAddress_(maxPerAddress) {}

std::unique_ptr<ConnectionTable::Slot> ConnectionTable::Admit(const std::string& address) {
  // Outlives the locked block: if this becomes the last reference, destroying the connection may
  // release its slot, which locks the same mutex.
  std::shared_ptr<Sheddable> victim;
  std::unique_ptr<Slot> slot;
  {
    std::lock_guard lock(mutex_);
    Address& from = addresses_[address];
    // Connections already being shed no longer count: their descriptors are
    // about to be freed.
    const bool addressFull = from.open - from.shedding >= maxPerAddress_;
    const bool allFull = open_ - shedding_ >= maxTotal_;
    Slot::Queue& candidates = addressFull ? from.idle : idle_;
    if (addressFull || allFull) {
      if (candidates.empty()) {
        // The lookup above may have just created this entry; a refused address must not leave one
        // behind.
        if (from.open == 0) addresses_.erase(address);
        return nullptr;
      }
      victim = TakeLocked(*candidates.front());
    }
    ++open_;
    ++from.open;
    slot.reset(new Slot(shared_from_this(), address));
  }
  if (victim) victim->Shed();
  return slot;
}

bool ConnectionTable::ShedOldest() {
  std::shared_ptr<Sheddable> victim;
  {
    std::lock_guard lock(mutex_);
    if (idle_.empty()) return false;
    victim = TakeLocked(*idle_.front());
  }
  if (victim) victim->Shed();
  return true;
}

std::size_t ConnectionTable::Open() const {
  std::lock_guard lock(mutex_);
  return open_;
}

std::shared_ptr<Sheddable> ConnectionTable::TakeLocked(Slot& slot) {
  Address& from = addresses_[slot.address_];
  idle_.erase(slot.inAll_);
  from.idle.erase(slot.inAddress_);
  slot.state_ = Slot::State::kShedding;
  ++shedding_;
  ++from.shedding;
  // Empty when the connection is going away anyway.
  return slot.connection_.lock();
}

void ConnectionTable::Release(Slot& slot) {
  std::lock_guard lock(mutex_);
  Address& from = addresses_[slot.address_];
  if (slot.state_ == Slot::State::kIdle) {
    idle_.erase(slot.inAll_);
    from.idle.erase(slot.inAddress_);
  } else if (slot.state_ != Slot::State::kBusy) {
    // Closing slots are still in these counts too, as ConfirmShed leaves them unchanged.
    --shedding_;
    --from.shedding;
  }
  --open_;
  if (--from.open == 0) addresses_.erase(slot.address_);
}

ConnectionTable::Slot::~Slot() { table_->Release(*this); }

void ConnectionTable::Slot::Idle(std::weak_ptr<Sheddable> connection) {
  std::lock_guard lock(table_->mutex_);
  if (state_ != State::kBusy) return;
  state_ = State::kIdle;
  connection_ = std::move(connection);
  inAll_ = table_->idle_.insert(table_->idle_.end(), this);
  Queue& ofAddress = table_->addresses_[address_].idle;
  inAddress_ = ofAddress.insert(ofAddress.end(), this);
}

// With a cap of 100 and one slot shedding, a newcomer brings open_ to 101. If that slot turns busy
// again, 101 - 0 exceeds the cap, so Admit sheds or refuses until enough connections end. A
// closing slot stays closing.
void ConnectionTable::Slot::Busy() {
  std::lock_guard lock(table_->mutex_);
  if (state_ == State::kIdle) {
    table_->idle_.erase(inAll_);
    table_->addresses_[address_].idle.erase(inAddress_);
    state_ = State::kBusy;
  } else if (state_ == State::kShedding) {
    // The request beat the shed: serve it; the room was made a moment too early.
    --table_->shedding_;
    --table_->addresses_[address_].shedding;
    state_ = State::kBusy;
  }
}

bool ConnectionTable::Slot::ConfirmShed() {
  std::lock_guard lock(table_->mutex_);
  if (state_ != State::kShedding) return false;
  state_ = State::kClosing;
  return true;
}

}  // namespace server
