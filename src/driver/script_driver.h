#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "driver/game_host.h"
#include "driver/sound_log.h"

namespace driver {

// The headless driver: one command a line, the game stepped frame by frame,
// answers printed one a line and flushed after every command. Tools extend it
// with commands of their own (the player bot, the ad service's modes, the
// window's screenshots).
class ScriptDriver {
 public:
  using Args = std::vector<std::string>;
  // Handles `args` (args[0] is the command); `rest` is the line after the
  // command word, for commands that take free text. Returns false on an error
  // it has already reported with Error().
  using Command = std::function<bool(const Args& args, const std::string& rest)>;
  using FrameHook = std::function<void()>;

  // The frame step of commands that take no DT.
  static constexpr float kFrameDt = 1.0f / 60.0f;

  ScriptDriver(GameHost& host, std::ostream& out);

  void AddCommand(std::string name, Command command);
  // Runs before every frame the driver steps (the bot decides there).
  void AddBeforeFrame(FrameHook hook);
  // Runs after every frame (the window draws there).
  void AddAfterFrame(FrameHook hook);

  // Runs every line of `in`; returns the exit status (1 if any error was printed).
  int Run(std::istream& in);
  // One line; false once `quit` was read.
  bool RunLine(const std::string& line);

  void Step(float dt);
  // Steps frames of kFrameDt until `holds`; an error naming `what` if it
  // still does not after `seconds`.
  bool Until(const std::string& what, float seconds, const std::function<bool()>& holds);
  void Print(const std::string& line);
  void Error(const std::string& message);
  // Reads no further line: Run ends after this command.
  void Quit() { quit_ = true; }
  bool AnyError() const { return anyError_; }
  GameHost& host() { return host_; }
  // What was heard since the last Take().
  SoundLog& sounds() { return sounds_; }
  // The web pages the device was asked to open since the last call.
  std::vector<std::string> TakeOpenedPages();

 private:
  void ReportEngineErrors();
  void AddBuiltins();

  GameHost& host_;
  std::ostream& out_;
  std::map<std::string, Command> commands_;
  std::vector<FrameHook> before_;
  std::vector<FrameHook> after_;
  SoundLog sounds_;
  std::size_t pagesTaken_ = 0;
  bool anyError_ = false;
  bool quit_ = false;
};

// Installs the commands every build of the driver has beyond the built-ins
// (the bot, the ad modes, ...). Defined with the tools that add them.
void InstallDriverExtensions(ScriptDriver& driver);

}  // namespace driver
