/*
 * Supplies the addresses of the outside pages and opens them through the device. Each address is
 * fixed at compile time: a macro already defined by the build wins, and the default below it
 * applies otherwise.
 */
#include "menus/web_pages.h"

#include "platform/device/device.h"
#include "platform/engine/engine.h"

#ifndef DUEL_CHAT_GROUP_URL
// A replacement has to expand to a quoted string, since the function below returns it as const
// char*.
#define DUEL_CHAT_GROUP_URL "https://sword-duel.example/chat"
#endif
#ifndef DUEL_MAILING_LIST_URL
#define DUEL_MAILING_LIST_URL "https://sword-duel.example/newsletter"
#endif
#ifndef DUEL_PHOTO_PROFILE_URL
#define DUEL_PHOTO_PROFILE_URL "https://sword-duel.example/photos"
#endif
#ifndef DUEL_SHORT_MESSAGE_PROFILE_URL
#define DUEL_SHORT_MESSAGE_PROFILE_URL "https://sword-duel.example/news"
#endif

namespace menus {

const char* ChatGroupInviteUrl() { return DUEL_CHAT_GROUP_URL; }
const char* MailingListUrl() { return DUEL_MAILING_LIST_URL; }
const char* PhotoProfileUrl() { return DUEL_PHOTO_PROFILE_URL; }
const char* ShortMessageProfileUrl() { return DUEL_SHORT_MESSAGE_PROFILE_URL; }

void OpenWebPage(platform::Engine& engine, const char* url) {
  // The device refuses and logs anything that is not a plain web address.
  engine.device().OpenURL(url);
}

}  // namespace menus
