#include "online/room_button.h"

#include "online/online_launcher.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

namespace online {

void Room_Button::Awake() { OwnParts(); }

void Room_Button::OwnParts() {
  // A copy's references still point at the template's parts: take this
  // object's own caption, and a press of its own.
  buttonText = gameObject().GetComponent<platform::TextLabel>();
  if (!gameObject().GetComponent<platform::Button>()) gameObject().AddComponent<platform::Button>(*this, "OpenRoom");
}

void Room_Button::SetButtonDetails(const platform::RoomInfo& room) {
  OwnParts();
  info = room;
  if (auto* label = buttonText.get()) label->text = room.name;
}

void Room_Button::OpenRoom() {
  if (auto* lobby = Online_Launcher::instance.get(engine())) lobby->JoinRoom(info);
}

}  // namespace online
