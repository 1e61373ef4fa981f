#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace client {

// `duel [--data DIR] [--seed N] [--backend URL] [--backend-ca FILE] [--fullscreen] [--renderer auto|gpu|software]
//       [--headless | --script]`
struct ClientOptions {
  enum class Mode { kWindow, kHeadless, kScript };
  enum class Renderer { kAuto, kGpu, kSoftware };
  Mode mode = Mode::kWindow;
  Renderer renderer = Renderer::kAuto;
  std::optional<std::string> dataDir;  // unset: the user's data folder when playing
  std::optional<std::uint64_t> seed;   // unset: a fresh seed per run (1 for --script)
  std::string backendUrl;
  std::string backendCa;     // PEM file of the authority of an https:// backend; empty: the system's
  std::string relayAddress;  // host:port of duel-relay; empty: the driver's default
  std::string netsim;        // network simulator settings for the relay's datagrams
  bool fullscreen = false;
  bool help = false;
};

// Parses the arguments after the program name; false with `error` on a bad one.
bool ParseClientOptions(const std::vector<std::string>& args, ClientOptions& options, std::string* error);
std::string ClientUsage();

}  // namespace client
