# The outside pages of the More and contact menus: settings of the build,
# compiled into menus/web_pages.cpp. Included by src/CMakeLists.txt.
set(DUEL_CHAT_GROUP_URL "https://sword-duel.example/chat" CACHE STRING "Invite page of the players' chat group")
set(DUEL_MAILING_LIST_URL "https://sword-duel.example/newsletter" CACHE STRING "The studio's mailing-list sign-up page")
set(DUEL_PHOTO_PROFILE_URL "https://sword-duel.example/photos" CACHE STRING "The studio's photo-sharing profile page")
set(DUEL_SHORT_MESSAGE_PROFILE_URL "https://sword-duel.example/news" CACHE STRING "The studio's short-message profile page")
foreach(url IN ITEMS DUEL_CHAT_GROUP_URL DUEL_MAILING_LIST_URL DUEL_PHOTO_PROFILE_URL DUEL_SHORT_MESSAGE_PROFILE_URL)
  if(NOT ${url} MATCHES "^https?://[A-Za-z0-9.-]+(/[A-Za-z0-9._~/?=&%+-]*)?$")
    message(FATAL_ERROR "${url} must be a plain http or https address, not '${${url}}'")
  endif()
endforeach()
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/web_pages.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  "DUEL_CHAT_GROUP_URL=\"${DUEL_CHAT_GROUP_URL}\""
  "DUEL_MAILING_LIST_URL=\"${DUEL_MAILING_LIST_URL}\""
  "DUEL_PHOTO_PROFILE_URL=\"${DUEL_PHOTO_PROFILE_URL}\""
  "DUEL_SHORT_MESSAGE_PROFILE_URL=\"${DUEL_SHORT_MESSAGE_PROFILE_URL}\"")
