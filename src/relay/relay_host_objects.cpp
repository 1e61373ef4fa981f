/*
 * Handles a player's requests to load a scene and to create or destroy objects. Each handler makes
 * its checks first and leaves the room untouched when it refuses; otherwise it changes the Room
 * and then tells everyone in it, the sender included.
 */
#include "relay/relay_host.h"

#include "net/text_rules.h"

namespace relay {
namespace {

using net::MessageType;
using net::ResultCode;

}  // namespace

// ---- Scene and objects ----------------------------------------------------------

void RelayHost::OnLoadScene(PeerState& p, const net::LoadScene& m) {
  const MessageType request = MessageType::kLoadScene;
  if (!p.room) return Refuse(p, request, ResultCode::kNotInRoom, Drop::kNotInRoom, "not in a room");
  if (p.room->master != p.actor) {
    return Refuse(p, request, ResultCode::kNotMaster, Drop::kNotMaster, "only the master client loads scenes");
  }
  if (auto problem = net::NameProblem(m.scene, net::kMaxSceneNameBytes)) {
    return Refuse(p, request, ResultCode::kInvalidName, Drop::kInvalidName, *problem);
  }
  Room& room = *p.room;
  room.scene = m.scene;
  // Counts up even when the same scene is loaded again, so the two loads can be told apart.
  ++room.loadNumber;
  // Streams kept for the scene being left must not outlive it. The room's objects stay: loading a
  // scene does not destroy them.
  room.sceneStreams.clear();
  SendToRoom(room, net::SceneLoaded{room.scene, room.loadNumber});
}

void RelayHost::OnCreateObject(PeerState& p, const net::CreateObject& m) {
  const MessageType request = MessageType::kCreateObject;
  if (!p.room) return Refuse(p, request, ResultCode::kNotInRoom, Drop::kNotInRoom, "not in a room");
  if (auto problem = net::NameProblem(m.templateName, net::kMaxTemplateNameBytes)) {
    return Refuse(p, request, ResultCode::kInvalidName, Drop::kInvalidName, *problem);
  }
  Room& room = *p.room;
  // Two limits: objects alive at once, and ids, which have to stay below those of scene objects.
  // Destroying objects makes space under the first only, as ids are not handed out again.
  if (room.objects.size() >= net::kMaxObjectsPerRoom || room.nextObjectId >= net::kFirstSceneObjectId) {
    return Refuse(p, request, ResultCode::kTooManyObjects, Drop::kTooManyObjects,
                  "a room holds at most " + std::to_string(net::kMaxObjectsPerRoom) + " objects");
  }
  net::ObjectCreated created;
  created.objectId = room.nextObjectId++;
  created.owner = p.actor;
  created.tag = m.tag;
  created.templateName = m.templateName;
  created.x = m.x;
  created.y = m.y;
  created.z = m.z;
  created.rotation = m.rotation;
  created.group = m.group;
  room.objects[created.objectId].created = created;
  SendToRoom(room, created);
}

void RelayHost::OnDestroyObject(PeerState& p, const net::DestroyObject& m) {
  const MessageType request = MessageType::kDestroyObject;
  if (!p.room) return Refuse(p, request, ResultCode::kNotInRoom, Drop::kNotInRoom, "not in a room");
  Room& room = *p.room;
  auto it = room.objects.find(m.objectId);
  if (it == room.objects.end()) {
    return Refuse(p, request, ResultCode::kNoSuchObject, Drop::kNoSuchObject,
                  "no object " + std::to_string(m.objectId) + " in the room");
  }
  if (it->second.created.owner != p.actor && room.master != p.actor) {
    return Refuse(p, request, ResultCode::kNotOwner, Drop::kNotOwner,
                  "only the owner or the master client destroys an object");
  }
  room.objects.erase(it);
  // Takes the id from the message, as the erase has ended the iterator.
  SendToRoom(room, net::ObjectDestroyed{m.objectId});
}

void RelayHost::OnDestroyAll(PeerState& p) {
  const MessageType request = MessageType::kDestroyAll;
  if (!p.room) return Refuse(p, request, ResultCode::kNotInRoom, Drop::kNotInRoom, "not in a room");
  if (p.room->master != p.actor) {
    return Refuse(p, request, ResultCode::kNotMaster, Drop::kNotMaster, "only the master client destroys all");
  }
  // nextObjectId is not reset, so a late DestroyObject for a cleared object finds nothing rather
  // than a new one. The room gets one event, not one per object.
  p.room->objects.clear();
  SendToRoom(*p.room, net::AllDestroyed{});
}

}  // namespace relay
