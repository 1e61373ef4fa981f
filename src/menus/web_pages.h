#pragma once

namespace platform {
class Engine;
}

namespace menus {

// The outside pages the menus open, settings of the build (see
// web_pages.cmake): the players' chat-group invite, the studio's mailing-list
// sign-up and its two social profiles.
const char* ChatGroupInviteUrl();
const char* MailingListUrl();
const char* PhotoProfileUrl();
const char* ShortMessageProfileUrl();

// Opens the page through the device's checked opener (http and https only).
void OpenWebPage(platform::Engine& engine, const char* url);

}  // namespace menus
