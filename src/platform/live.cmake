# Libraries of the platform's library-backed implementations (`live/` folders),
# linked into duel_live. Included by src/CMakeLists.txt.
find_package(PkgConfig REQUIRED)
pkg_check_modules(DUEL_LIVE_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json REQUIRED)
# The backend client (platform/backend/live).
target_link_libraries(duel_live PUBLIC PkgConfig::DUEL_LIVE_HTTPLIB OpenSSL::SSL OpenSSL::Crypto
  nlohmann_json::nlohmann_json Threads::Threads)
# The multiplayer client (platform/multiplayer/live): ENet and the relay's wire formats.
pkg_check_modules(DUEL_LIVE_ENET REQUIRED IMPORTED_TARGET libenet)
target_link_libraries(duel_live PUBLIC PkgConfig::DUEL_LIVE_ENET duel_net)
