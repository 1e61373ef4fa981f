/*
 * Turns the command line into a ClientOptions and builds the usage text. One pass over the
 * arguments writes each setting straight into the caller's struct, while the two mode flags are
 * held back until the end, where they are checked against each other and become one mode. The
 * first bad argument stops the pass with a message.
 */
#include "client/client_options.h"

#include <charconv>

#include "client/key_bindings.h"
#include "platform/multiplayer/net_sim.h"

namespace client {

// Fields are written as they are met, so after a false return the options may be partly filled. A
// repeated option keeps its last value. Help does not end the pass: a bad argument after it still
// fails.
bool ParseClientOptions(const std::vector<std::string>& args, ClientOptions& o, std::string* error) {
  auto fail = [error](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  bool headless = false, script = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    // Each name here needs its own branch below, because the last else stores the value as the
    // backend URL.
    if (a == "--data" || a == "--seed" || a == "--backend" || a == "--backend-ca" || a == "--renderer" || a == "--relay" || a == "--netsim") {
      if (!hasValue) return fail(a + " needs a value");
      // The next argument is taken whatever it looks like: "--data --headless" names a folder
      // "--headless" and sets no mode.
      const std::string& v = args[++i];
      if (a == "--data") {
        if (v.empty()) return fail("--data needs a folder");
        o.dataDir = v;
      } else if (a == "--seed") {
        std::uint64_t seed = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
        // Both tests are needed: "12x" parses as 12 without an error but stops before the x, while
        // "-1", an empty value or one above 64 bits sets ec.
        if (ec != std::errc() || end != v.data() + v.size()) return fail("--seed needs a whole number, not " + v);
        o.seed = seed;
      } else if (a == "--renderer") {
        if (v == "auto")
          o.renderer = ClientOptions::Renderer::kAuto;
        else if (v == "gpu")
          o.renderer = ClientOptions::Renderer::kGpu;
        else if (v == "software")
          o.renderer = ClientOptions::Renderer::kSoftware;
        else
          return fail("--renderer is auto, gpu or software, not " + v);
      } else if (a == "--relay") {
        o.relayAddress = v;
      } else if (a == "--backend-ca") {
        if (v.empty()) return fail("--backend-ca needs a file");
        o.backendCa = v;
      } else if (a == "--netsim") {
        std::string why;
        // The parse only checks the settings here; the text itself is what is stored.
        if (!platform::ParseNetSim(v, &why)) return fail("--netsim: " + why);
        o.netsim = v;
      } else {
        o.backendUrl = v;
      }
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--script") {
      script = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      return fail("unknown option " + a);
    }
  }
  // Tested after the loop so that the order of the two flags does not matter.
  if (headless && script) return fail("--headless and --script do not go together");
  o.mode = headless ? ClientOptions::Mode::kHeadless
           : script ? ClientOptions::Mode::kScript
                    : ClientOptions::Mode::kWindow;
  return true;
}

std::string ClientUsage() {
  return std::string(
             "usage: duel [--data DIR] [--seed N] [--backend URL] [--backend-ca FILE] [--relay HOST:PORT]\n"
             "            [--netsim SETTINGS] [--fullscreen] [--renderer auto|gpu|software] [--headless | --script]\n"
             "  (no mode)    opens the game window\n"
             "  --headless   no window: a bot plays a demo match and every exchange is printed\n"
             "  --script     the headless driver's commands on stdin, drawn in the window,\n"
             "               plus `shot FILE` (PNG of the window), `click X Y`, `press KEY`\n"
             "  --data DIR   stored settings and device id (default: the user's data folder;\n"
             "               --script and --headless keep nothing unless given one)\n"
             "  --backend-ca PEM file of the authority that signed an https:// backend's\n"
             "               certificate, when it is not one the system trusts\n"
             "  --renderer   how the window draws: gpu, software (SDL's own, on the CPU), or\n"
             "               auto (the default: software when the GL driver has no GPU)\n"
             "keys:\n") +
         ShortcutHelp();
}

}  // namespace client
