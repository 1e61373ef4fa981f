// duel-relay: the real-time multiplayer service of the game (lobby, rooms,
// networked objects, state streams) over ENet.
#include <enet/enet.h>
#include <httplib.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "relay/relay_node.h"
#include "relay/relay_options.h"
#include "service/service_main.h"

// Brings the relay up in a fixed order: options, ENet, signal handling, node, metrics, then the
// ready line. It takes it down in reverse once a stop signal has arrived.
int main(int argc, char** argv) {
  int exitStatus = 0;
  auto parsed =
      service::ParseCommandLine(argc, argv, "duel-relay", relay::kRelayUsage, relay::ParseRelayOptions, exitStatus);
  if (!parsed) return exitStatus;
  const relay::RelayOptions& options = *parsed;
  if (enet_initialize() != 0) {
    std::fprintf(stderr, "duel-relay: cannot initialise ENet\n");
    return 1;
  }
  // ENet's clock takes its base on the first call; make that call here,
  // before any host thread could race for it.
  enet_time_get();

  // Before any thread starts, so that every one inherits the blocked signals.
  service::StopSignals stopSignals;

  int status = 0;
  {
    // The inner block ends the node's life before the normal path shuts ENet down below.
    relay::RelayNode node(options);
    std::string error;
    if (!node.Start(error)) {
      std::fprintf(stderr, "duel-relay: %s\n", error.c_str());
      enet_deinitialize();
      return 1;
    }
    httplib::Server metrics;
    std::thread metricsThread;
    int metricsPort = -1;
    // A negative port leaves metrics off, 0 takes whichever port is free, and a positive one is
    // used as given.
    if (options.metricsPort >= 0) {
      metrics.Get("/metrics", [&node](const httplib::Request&, httplib::Response& res) {
        res.set_content(node.RenderMetrics(), "text/plain; version=0.0.4");
      });
      metricsPort = options.metricsPort == 0
                        ? metrics.bind_to_any_port(options.metricsHost)
                        : (metrics.bind_to_port(options.metricsHost, options.metricsPort) ? options.metricsPort : -1);
      if (metricsPort < 0) {
        std::fprintf(stderr, "duel-relay: cannot serve metrics on %s:%d\n", options.metricsHost.c_str(),
                     options.metricsPort);
        enet_deinitialize();
        return 1;
      }
      // Binding was done on the main thread, so a port already in use is reported before the ready
      // line. Listening blocks and therefore gets its own thread.
      metricsThread = std::thread([&metrics] { metrics.listen_after_bind(); });
    }

    std::atomic<bool> stop{false};
    stopSignals.OnStop([&] { stop = true; });

    std::string hosts;
    for (int port : node.ports()) hosts += (hosts.empty() ? "" : ",") + std::to_string(port);
    std::printf(
        "duel-relay ready on udp://%s:%d (hosts: %s; metrics: %s; backend: %s; directory: %s)\n", options.host.c_str(),
        node.ports().front(), hosts.c_str(),
        metricsPort >= 0 ? ("http://" + options.metricsHost + ":" + std::to_string(metricsPort)).c_str() : "off",
        options.backendUrl.empty() ? "off" : options.backendUrl.c_str(),
        options.directoryHost.empty() ? "off" : "redis");
    // Output to a pipe is buffered; without the flush a program waiting for the ready line might
    // not see it.
    std::fflush(stdout);
    node.Run(stop);
    // The stop callback holds a reference to the local flag, so this comes while the flag still
    // exists.
    stopSignals.Join();
    if (metricsThread.joinable()) {
      // listen_after_bind returns only once the server is stopped, so stop has to precede join.
      // The join also ends the handler's use of node before node is destroyed.
      metrics.stop();
      metricsThread.join();
    }
  }
  enet_deinitialize();
  std::printf("duel-relay stopped\n");
  std::fflush(stdout);
  return status;
}
