// duel-script: the game with no window, driven by commands on standard input.
#include <cctype>
#include <iostream>
#include <string>

#include "driver/script_driver.h"
#include "platform/multiplayer/net_sim.h"

namespace {

// The status 2 tells a bad command line from a script that printed an error, which ends with 1.
int Usage() {
  std::cerr << "usage: duel-script [--data DIR] [--seed N] [--backend URL] [--backend-ca FILE]\n"
               "                   [--relay HOST:PORT] [--netsim latency=MS,jitter=MS,loss=P,...]\n"
               "                   [--peer-timeout-ms N] < commands\n"
               "--peer-timeout-ms: how long the relay may stay silent before it counts as gone\n"
               "(500 to 120000; the game's own setting unless given)\n";
  return 2;
}

}  // namespace

// All options are read before the host is built, so a bad one ends the run before any service
// exists. Without --data the settings stay in memory.
int main(int argc, char** argv) {
  driver::GameHost::Options options;
  options.simulatedLink = true;  // for `cut`
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Moves i onto the value it returns, so the loop's increment then passes it: for --seed 5 at
    // positions 1 and 2, i becomes 2 here and 3 next.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::cerr << name << " needs a value\n";
        return nullptr;
      }
      return argv[++i];
    };
    if (arg == "--data") {
      const char* v = value("--data");
      if (!v) return Usage();
      options.dataDir = v;
    } else if (arg == "--seed") {
      const char* v = value("--seed");
      // std::stoull would accept a minus sign and wrap the number; requiring a leading digit
      // refuses that and an empty value. A number too large throws and ends in the usage text.
      if (!v || !std::isdigit(static_cast<unsigned char>(v[0]))) return Usage();
      try {
        options.seed = std::stoull(v);
      } catch (...) {
        return Usage();
      }
    } else if (arg == "--backend") {
      const char* v = value("--backend");
      if (!v) return Usage();
      options.backendUrl = v;
    } else if (arg == "--backend-ca") {
      const char* v = value("--backend-ca");
      if (!v) return Usage();
      options.backendCa = v;
    } else if (arg == "--relay") {
      const char* v = value("--relay");
      if (!v) return Usage();
      options.relayAddress = v;
    } else if (arg == "--netsim") {
      const char* v = value("--netsim");
      std::string error;
      if (!v) return Usage();
      // The parse only checks the text here; the host receives the string and parses it again.
      if (!platform::ParseNetSim(v, &error)) {
        std::cerr << "--netsim: " << error << "\n";
        return Usage();
      }
      options.netsim = v;
    } else if (arg == "--peer-timeout-ms") {
      const char* v = value("--peer-timeout-ms");
      if (!v || !std::isdigit(static_cast<unsigned char>(v[0]))) return Usage();
      try {
        const unsigned long ms = std::stoul(v);
        // The range is checked before the narrowing to 32 bits.
        if (ms < 500 || ms > 120000) return Usage();
        options.relayPeerTimeoutMs = static_cast<std::uint32_t>(ms);
      } catch (...) {
        return Usage();
      }
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else {
      std::cerr << "unknown option " << arg << "\n";
      return Usage();
    }
  }
  driver::GameHost host(options);
  driver::ScriptDriver script(host, std::cout);
  return script.Run(std::cin);
}
