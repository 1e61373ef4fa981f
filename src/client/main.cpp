// duel: the game in an SDL2 window, or its headless demo and script modes.
#include <iostream>
#include <string>
#include <vector>

#include "client/client_options.h"
#include "client/game_app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  client::ClientOptions options;
  std::string error;
  if (!client::ParseClientOptions(args, options, &error)) {
    std::cerr << "duel: " << error << "\n" << client::ClientUsage();
    return 2;
  }
  if (options.help) {
    std::cout << client::ClientUsage();
    return 0;
  }
  return client::RunClient(options);
}
