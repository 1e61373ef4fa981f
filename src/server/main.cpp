// duel-backend: accounts, display names, statistics and leaderboards over HTTP/JSON.
#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "server/backend_server.h"
#include "server/clock.h"
#include "server/descriptor_limit.h"
#include "server/relay_ticket.h"
#include "server/server_options.h"
#include "server/service_credential.h"
#include "service/service_main.h"

int main(int argc, char** argv) {
  int exitStatus = 0;
  auto parsed = service::ParseCommandLine(argc, argv, "duel-backend", server::kServerUsage, server::ParseServerOptions,
                                          exitStatus);
  if (!parsed) return exitStatus;
  const server::ServerOptions& options = *parsed;
  // glibc hands memory back to the system as soon as the top of a thread's
  // heap is free, and each time stops every thread for a flush of their
  // address translations: many times a second under a steady write load.
  // Keep up to 256 MiB instead.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);

  const bool postgres = server::IsPostgresUrl(options.database);
  if (!postgres) {
    std::error_code ec;
    auto folder = std::filesystem::path(options.database).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  }

  // Before any thread starts, so that every one inherits the blocked signals.
  service::StopSignals stopSignals;
  // A store file at the file-size limit must fail its write (EFBIG, answered
  // as a full disk), not kill the service and every client with it.
  std::signal(SIGXFSZ, SIG_IGN);

  // Every connection costs a descriptor; the default soft limit is often far
  // below what the system allows.
  server::RaiseDescriptorLimit();
  server::SystemClock clock;
  if (options.relayTicketKeyFile.empty()) {
    std::fprintf(stderr,
                 "duel-backend: no --relay-ticket-key-file: relay tickets are signed with a key made for this run "
                 "and check on this copy only\n");
  } else {
    try {
      server::RelayTicketKey::FromFile(options.relayTicketKeyFile);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "duel-backend: %s\n", e.what());
      return 1;
    }
  }
  if (!options.serviceCredentialFile.empty()) {
    try {
      server::ServiceCredential::FromFile(options.serviceCredentialFile);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "duel-backend: %s\n", e.what());
      return 1;
    }
  }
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

  stopSignals.OnStop([&] { backend->Stop(); });

  // The connection URL may hold a password: name only the kind of store.
  std::printf("duel-backend ready on http://%s:%d (store: %s, %d threads; online results: %s)\n", options.host.c_str(),
              port, postgres ? "postgresql" : options.database.c_str(), options.threads,
              options.serviceCredentialFile.empty() ? "from devices" : "from the relay");
  std::fflush(stdout);
  bool served = backend->Run();
  stopSignals.Join();
  std::printf("duel-backend stopped\n");
  std::fflush(stdout);
  return served ? 0 : 1;
}
