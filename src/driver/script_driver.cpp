/*
 * Reads commands a line at a time, finds each by its first word in a map and runs its handler
 * against the game host. Step advances the game by one frame between two sets of hooks, and Until
 * repeats it until a condition holds. The sound log looks after a frame and after a command, so
 * both feed the same list of lines. Errors from commands, timeouts and the engine meet in Error,
 * whose flag Run turns into the exit status.
 */
#include "driver/script_driver.h"

#include <cctype>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/engine/type_info.h"

namespace driver {
namespace {

ScriptDriver::Args Split(const std::string& line) {
  ScriptDriver::Args words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The text after the first `n` words of the line.
std::string RestAfter(const std::string& line, int n) {
  std::size_t i = 0;
  for (int w = 0; w < n; ++w) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  }
  // Drops one separator and no more, so "say  hi" with two blanks gives " hi" for n = 1.
  if (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  return line.substr(i);
}

}  // namespace

ScriptDriver::ScriptDriver(GameHost& host, std::ostream& out) : host_(host), out_(out) {
  AddBuiltins();
  InstallDriverExtensions(*this);
}

// A name added again replaces the earlier handler.
void ScriptDriver::AddCommand(std::string name, Command command) { commands_[std::move(name)] = std::move(command); }
void ScriptDriver::AddBeforeFrame(FrameHook hook) { before_.push_back(std::move(hook)); }
void ScriptDriver::AddAfterFrame(FrameHook hook) { after_.push_back(std::move(hook)); }

void ScriptDriver::Print(const std::string& line) { out_ << line << '\n'; }

void ScriptDriver::Error(const std::string& message) {
  anyError_ = true;
  out_ << "error: " << message << '\n';
}

void ScriptDriver::ReportEngineErrors() {
  for (const auto& e : host_.engine().TakeErrors()) Error(e);
}

void ScriptDriver::Step(float dt) {
  for (auto& hook : before_) hook();
  host_.engine().Frame(dt);
  // Looks before the after-frame hooks, so they already find this frame's sounds in the log.
  sounds_.Look(host_.engine());
  for (auto& hook : after_) hook();
}

std::vector<std::string> ScriptDriver::TakeOpenedPages() {
  const auto& opened = host_.device().OpenedUrls();
  // pagesTaken_ is an index into the device's list, which therefore must only grow: with 3 taken
  // and 5 opened, the last 2 are returned.
  std::vector<std::string> pages(opened.begin() + static_cast<std::ptrdiff_t>(pagesTaken_), opened.end());
  pagesTaken_ = opened.size();
  return pages;
}

int ScriptDriver::Run(std::istream& in) {
  for (std::string line; !quit_ && std::getline(in, line);) RunLine(line);
  host_.Shutdown();
  out_.flush();
  return anyError_ ? 1 : 0;
}

bool ScriptDriver::RunLine(const std::string& raw) {
  std::string line = raw;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  Args args = Split(line);
  // Split yields no empty words, so args[0] has a first character to test.
  if (args.empty() || args[0][0] == '#') return !quit_;
  auto it = commands_.find(args[0]);
  if (it == commands_.end()) {
    Error("unknown command " + args[0]);
  } else {
    it->second(args, RestAfter(line, 1));
  }
  sounds_.Look(host_.engine());
  ReportEngineErrors();
  // The game asked to quit (the More menu's exit): read no further; Run saves.
  if (host_.device().QuitRequested()) quit_ = true;
  out_.flush();
  return !quit_;
}

bool ScriptDriver::Until(const std::string& what, float seconds, const std::function<bool()>& holds) {
  // The small subtraction keeps rounding from adding a frame: 0.5 s stays at 30 steps if the
  // quotient lands just above 30.
  const int limit = static_cast<int>(std::ceil(seconds / kFrameDt - 1e-4));
  // Tests once more than it steps, so the last frame's result counts and 0 seconds still gets one
  // test.
  for (int i = 0; i <= limit; ++i) {
    if (holds()) return true;
    if (i == limit) break;
    Step(kFrameDt);
    ReportEngineErrors();
  }
  Error("timeout after " + platform::FormatFieldValue(seconds) + " s waiting for " + what);
  return false;
}

}  // namespace driver
