/*
 * Drives one ENet connection from the test's own thread. Pump does the network work for the
 * waiting methods: it services the host, tracks connects and disconnects, and queues decoded
 * messages in the inbox, which Expect, Take and Nothing search by type. Nothing runs in the
 * background, so a message arrives only while some method is pumping. The peer lives inside the
 * host, so destroying host_ makes peer_ invalid.
 */
#include "relay/test_client.h"

#include <thread>

namespace relay_test {
namespace {

const EnetOnce enetOnce;

}  // namespace

TestClient::TestClient() {
  host_ = enet_host_create(nullptr, 1, net::kChannelCount, 0, 0);
  if (!host_) throw std::runtime_error("cannot create an ENet client host");
}

TestClient::~TestClient() {
  if (peer_ && connected_) {
    enet_peer_disconnect_now(peer_, net::kClientLeavingData);
  }
  enet_host_destroy(host_);
}

bool TestClient::Connect(int port) { return Connect("127.0.0.1:" + std::to_string(port)); }

bool TestClient::Connect(const std::string& address) {
  if (peer_) {
    if (connected_) enet_peer_disconnect_now(peer_, net::kClientLeavingData);
    // The host was created with room for one peer, so the old one must be released before
    // enet_host_connect can hand out a slot again.
    enet_peer_reset(peer_);
    peer_ = nullptr;
  }
  const auto colon = address.rfind(':');
  ENetAddress a;
  enet_address_set_host_ip(&a, address.substr(0, colon).c_str());
  a.port = static_cast<enet_uint16>(std::stoi(address.substr(colon + 1)));
  peer_ = enet_host_connect(host_, &a, net::kChannelCount, 0);
  connected_ = false;
  disconnectData_ = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!connected_ && std::chrono::steady_clock::now() < deadline) Pump(10);
  return connected_;
}

net::Welcome TestClient::Join(int port, const std::string& nickname, const std::string& ticket) {
  if (!Connect(port)) throw std::runtime_error("cannot connect to the relay");
  Send(net::Hello{ticket, nickname});
  return Expect<net::Welcome>();
}

void TestClient::Send(const net::Message& message, std::uint8_t channel, bool reliable) {
  SendBytes(net::Encode(message), channel, reliable);
}

void TestClient::SendBytes(const std::vector<std::uint8_t>& bytes, std::uint8_t channel, bool reliable) {
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  // ENet owns the packet once a send succeeds; after a failed send it is still ours to free.
  if (enet_peer_send(peer_, channel, packet) != 0) enet_packet_destroy(packet);
  enet_host_flush(host_);
}

void TestClient::Pump(int ms) {
  // A relay served in this thread gets its turn first, and the wait becomes 1 ms whatever the
  // caller asked, since a long sleep here would also stall the relay that has to answer.
  if (whileWaiting_) {
    whileWaiting_();
    ms = 1;
  }
  ENetEvent event;
  int got = enet_host_service(host_, &event, static_cast<enet_uint32>(ms));
  while (got > 0) {
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
      connected_ = true;
    } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
      connected_ = false;
      disconnectData_ = event.data;
    } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
      // The span borrows the packet's bytes and the flags sit in the packet, so both are read
      // before it is destroyed. Destroying it before the throw keeps an unreadable message from
      // leaking it.
      net::DecodeResult r = net::Decode(std::span(event.packet->data, event.packet->dataLength));
      const Arrival arrival{event.channelID, (event.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0};
      enet_packet_destroy(event.packet);
      if (!r.message) throw std::runtime_error("the relay sent a message we cannot read: " + r.detail);
      inbox_.push_back({std::move(*r.message), arrival});
    }
    // ms bounds only the first call; this takes what is already queued without waiting.
    got = enet_host_check_events(host_, &event);
  }
}

void TestClient::Wait(int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < deadline) Pump(5);
}

long TestClient::WaitDisconnect(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (connected_ && std::chrono::steady_clock::now() < deadline) Pump(10);
  return connected_ ? -1 : disconnectData_;
}

void TestClient::Leave() {
  enet_peer_disconnect(peer_, net::kClientLeavingData);
  WaitDisconnect(2000);
  peer_ = nullptr;
}

void TestClient::Vanish() {
  // Destroying the host sends no disconnect, so the relay hears nothing. The fresh host lets the
  // same client Connect again.
  enet_host_destroy(host_);
  host_ = enet_host_create(nullptr, 1, net::kChannelCount, 0, 0);
  peer_ = nullptr;
  connected_ = false;
}

void TestClient::Follow(const net::Redirect& redirect, const std::string& nickname, const std::string& ticket) {
  if (!Connect(redirect.address)) throw std::runtime_error("cannot reach " + redirect.address);
  Send(net::Hello{ticket, nickname});
  Expect<net::Welcome>();
  Send(net::JoinRoom{redirect.room, net::kJoinPlaced, redirect.ticket});
}

std::string TestClient::Inbox() const {
  std::string out;
  for (const auto& m : inbox_) {
    out += std::visit([](const auto& v) { return net::MessageTypeName(std::decay_t<decltype(v)>::kType); },
                      m.message);
    out += " ";
  }
  return out;
}

}  // namespace relay_test
