#include "relay/relay_host.h"

#include "net/codec.h"

namespace relay {

// ---- Streams and the late joiner's cache ----------------------------------------

void RelayHost::SendRoomState(PeerState& p, Room& room) {
  if (!room.scene.empty()) Send(p, net::SceneLoaded{room.scene, room.loadNumber});
  for (auto& [id, object] : room.objects) Send(p, object.created);
  // The last state of every object, packed into as few messages as fit;
  // reliable on the event channel, so it is never lost and comes after the
  // objects it belongs to. A live entry on the stream channel may still come
  // first; the owner's next send (at least once a second) heals that.
  net::Stream batch;
  std::size_t bytes = net::kStreamHeaderBytes;
  auto add = [&](std::uint32_t id, const std::vector<net::StreamItem>& items) {
    net::StreamEntry entry{id, items};
    const std::size_t size = net::EncodedSize(entry);
    if (!batch.entries.empty() &&
        (bytes + size > net::kMaxMessageBytes || batch.entries.size() == net::kMaxEntriesPerStream)) {
      Send(p, batch);
      batch.entries.clear();
      bytes = net::kStreamHeaderBytes;
    }
    batch.entries.push_back(std::move(entry));
    bytes += size;
  };
  for (auto& [id, object] : room.objects) {
    if (object.streamed) add(id, object.lastItems);
  }
  for (auto& [id, items] : room.sceneStreams) add(id, items);
  if (!batch.entries.empty()) Send(p, batch);
}

void RelayHost::OnStream(PeerState& p, net::Stream& m) {
  if (!p.room) return CountDrop(p, Drop::kNotInRoom, "stream outside a room");
  Room& room = *p.room;
  std::vector<net::StreamEntry> accepted;
  accepted.reserve(m.entries.size());
  for (net::StreamEntry& entry : m.entries) {
    if (entry.objectId >= net::kFirstSceneObjectId) {
      if (room.master != p.actor) {
        CountDrop(p, Drop::kNotMaster, "stream of a scene object by another than the master client");
        continue;
      }
      room.sceneStreams[entry.objectId] = entry.items;
    } else {
      auto it = room.objects.find(entry.objectId);
      if (it == room.objects.end()) {
        CountDrop(p, Drop::kNoSuchObject, "stream of object " + std::to_string(entry.objectId) + ", unknown here");
        continue;
      }
      if (it->second.created.owner != p.actor) {
        CountDrop(p, Drop::kNotOwner,
                  "stream of object " + std::to_string(entry.objectId) + " by another than its owner");
        continue;
      }
      it->second.lastItems = entry.items;
      it->second.streamed = true;
    }
    accepted.push_back(std::move(entry));
  }
  if (accepted.empty()) return;
  m.entries = std::move(accepted);
  SendToRoom(room, m, p.actor, net::kStreamChannel, false);
}

}  // namespace relay
