#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/multiplayer/multiplayer_types.h"

namespace platform {
class TextLabel;
}

namespace online {

// One entry of the lobby's room browser: copied from a hidden template, it
// shows a room's name and joins that room when chosen. Its caption and its
// press are its own object's, so that each copy speaks for its own room.
class Room_Button : public platform::Behaviour<Room_Button> {
 public:
  static constexpr const char* kTypeName = "Room_Button";

  void Awake() override;

  void SetButtonDetails(const platform::RoomInfo& room);
  void OpenRoom();

  static void Bind(platform::Binder<Room_Button>& b) { b.Op("OpenRoom", &Room_Button::OpenRoom); }

  platform::Ref<platform::TextLabel> buttonText;
  platform::RoomInfo info;

 private:
  void OwnParts();
};

}  // namespace online
