// duel-backend: accounts, display names, statistics and leaderboards over HTTP/JSON.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "server/backend_server.h"
#include "server/clock.h"
#include "server/descriptor_limit.h"
#include "server/server_options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(server::kServerUsage, stdout);
    return 0;
  }
  server::ServerOptions options;
  try {
    options = server::ParseServerOptions(args);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "duel-backend: %s\n%s", e.what(), server::kServerUsage);
    return 2;
  }
  const bool postgres = server::IsPostgresUrl(options.database);
  if (!postgres) {
    std::error_code ec;
    auto folder = std::filesystem::path(options.database).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  }

  // Every thread started from here on inherits the blocked signals, so only
  // the waiter below ever sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  // Every connection costs a descriptor; the default soft limit is often far
  // below what the system allows.
  server::RaiseDescriptorLimit();
  server::SystemClock clock;
  std::unique_ptr<server::BackendServer> backend;
  try {
    backend = std::make_unique<server::BackendServer>(options, clock);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "duel-backend: cannot open the store: %s\n", e.what());
    return 1;
  }
  int port = backend->Bind();
  if (port < 0) {
    std::fprintf(stderr, "duel-backend: cannot listen on %s:%d\n", options.host.c_str(), options.port);
    return 1;
  }

  std::thread waiter([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    if (signal != 0) backend->Stop();
  });

  // The connection URL may hold a password: name only the kind of store.
  std::printf("duel-backend ready on http://%s:%d (store: %s, %d threads)\n", options.host.c_str(), port,
              postgres ? "postgresql" : options.database.c_str(), options.threads);
  std::fflush(stdout);
  bool served = backend->Run();
  // Wake the waiter when serving ended for another reason than a signal.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  std::printf("duel-backend stopped\n");
  std::fflush(stdout);
  return served ? 0 : 1;
}
