// The driver's built-in commands, one function each. Their words and outputs
// are a stable interface: tests, bots and demos depend on them.
#include <cmath>
#include <cstdio>
#include <string>

#include "driver/script_driver.h"
#include "leaderboard/leaderboard_rows.h"
#include "platform/anim/animator.h"
#include "platform/device/local_device.h"
#include "platform/engine/scene_catalog.h"
#include "platform/storage/memory_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/text_input.h"
#include "platform/ui/text_label.h"

namespace driver {
namespace {

using Args = ScriptDriver::Args;
using Run = bool (*)(ScriptDriver& d, const Args& a, const std::string& rest);

bool ParseFloat(const std::string& s, float& out) { return platform::ParseFieldValue(s, out); }

// Accepts the string only if stoll used all of it: "12x" stops after 2 of 3 characters and is
// refused. Empty or overflowing input returns false too. Callers must not use out after a false,
// as it may be unset or hold the part that was read.
bool ParseWhole(const std::string& s, long long& out) {
  if (s.empty()) return false;
  try {
    std::size_t used = 0;
    out = std::stoll(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

// The object of that name, an active one first.
platform::GameObject* FindAny(platform::Engine& engine, const std::string& name) {
  platform::GameObject* o = engine.Find(name, false);
  return o ? o : engine.Find(name, true);
}

// The same, or an error that names what is missing.
platform::GameObject* FindAnyOrError(ScriptDriver& d, const std::string& name) {
  platform::GameObject* o = FindAny(d.host().engine(), name);
  if (!o) d.Error("no object named " + name);
  return o;
}

// Like the other handlers, it gets the command word itself in a[0], so "seed 5" has size 2. It
// returns false when the command failed, after reporting why.
bool Seed(ScriptDriver& d, const Args& a, const std::string&) {
  long long n;
  // The order of the tests matters: n has no value until ParseWhole succeeds.
  if (a.size() != 2 || !ParseWhole(a[1], n) || n < 0) {
    d.Error("usage: seed N");
    return false;
  }
  d.host().engine().random().Seed(static_cast<std::uint64_t>(n));
  return true;
}

// The three values by name, or any value the device could report by number
// (a platform may report one the game does not know).
bool SetReachability(ScriptDriver& d, const Args& a, const std::string&) {
  struct Named {
    const char* word;
    platform::Reachability value;
  };
  static constexpr Named kNamed[] = {{"none", platform::Reachability::kNotReachable},
                                     {"carrier", platform::Reachability::kCarrierData},
                                     {"lan", platform::Reachability::kLocalNetwork}};
  if (a.size() == 2) {
    for (const auto& n : kNamed) {
      if (a[1] == n.word) {
        d.host().device().SetReachability(n.value);
        return true;
      }
    }
    // The range is checked before the cast, so 2147483648, though a whole number, ends in the
    // usage error.
    if (long long v; ParseWhole(a[1], v) && v >= INT32_MIN && v <= INT32_MAX) {
      d.host().device().SetReachability(static_cast<platform::Reachability>(v));
      return true;
    }
  }
  d.Error("usage: reachability none|carrier|lan|N");
  return false;
}

bool LoadScene(ScriptDriver& d, const Args& a, const std::string&) {
  if (a.size() != 2) {
    d.Error("usage: scene NAME|INDEX");
    return false;
  }
  std::string name = a[1];
  // A name that reads as a whole number is taken as a position in the catalog's order, never as a
  // scene name.
  if (long long index; ParseWhole(a[1], index)) {
    const auto& order = platform::SceneCatalog::Order();
    // The size is cast to a signed type so that a negative index compares as negative; only then
    // is the index cast to size_t.
    if (index < 0 || index >= static_cast<long long>(order.size())) {
      d.Error("no scene at position " + a[1]);
      return false;
    }
    name = order[static_cast<std::size_t>(index)];
  }
  // The engine's answer is the command's result; no error is added here when it is false.
  return d.host().engine().LoadSceneNow(name);
}

bool Frames(ScriptDriver& d, const Args& a, const std::string&) {
  long long n;
  float dt = ScriptDriver::kFrameDt;
  // A step of 0 is allowed here, unlike in wait, which divides by it. The default dt stays in
  // place when no third word is given.
  if (a.size() < 2 || a.size() > 3 || !ParseWhole(a[1], n) || n < 0 ||
      (a.size() == 3 && (!ParseFloat(a[2], dt) || dt < 0))) {
    d.Error("usage: frames N [DT]");
    return false;
  }
  for (long long i = 0; i < n; ++i) d.Step(dt);
  return true;
}

bool Wait(ScriptDriver& d, const Args& a, const std::string&) {
  float seconds, dt = ScriptDriver::kFrameDt;
  if (a.size() < 2 || a.size() > 3 || !ParseFloat(a[1], seconds) || seconds < 0 ||
      (a.size() == 3 && (!ParseFloat(a[2], dt) || dt <= 0))) {
    d.Error("usage: wait SECONDS [DT]");
    return false;
  }
  // Rounds up so that at least the asked time passes: 2.5 frames become 3. The small subtraction
  // absorbs float error, so a quotient of 3.00001 gives 3 frames and not 4. Zero seconds gives no
  // frames.
  const long long n = static_cast<long long>(std::ceil(seconds / dt - 1e-4));
  for (long long i = 0; i < n; ++i) d.Step(dt);
  return true;
}

// The form is chosen by word count and second word. Seconds that do not parse match no form and
// end in the usage error. Names are captured by value, so each condition owns the text it
// compares.
bool UntilCondition(ScriptDriver& d, const Args& a, const std::string&) {
  auto& engine = d.host().engine();
  float seconds;
  if (a.size() == 4 && a[1] == "scene" && ParseFloat(a[3], seconds)) {
    const std::string name = a[2];
    return d.Until("scene " + name, seconds, [&engine, name] { return engine.CurrentSceneName() == name; });
  }
  if (a.size() == 4 && a[1] == "active" && ParseFloat(a[3], seconds)) {
    const std::string name = a[2];
    return d.Until("active " + name, seconds, [&engine, name] { return engine.Find(name, false) != nullptr; });
  }
  if (a.size() == 6 && a[1] == "field" && ParseFloat(a[5], seconds)) {
    const std::string type = a[2], field = a[3], value = a[4];
    // A wrong field name fails at once if the component already exists. If it does not, the wait
    // goes on, since the component may appear later.
    platform::Component* probe = engine.FindFirstOfTypeName(type);
    if (probe && !probe->Type().FindField(field)) {
      d.Error("no field " + field + " on " + type);
      return false;
    }
    return d.Until("field " + type + " " + field + " " + value, seconds, [&engine, type, field, value] {
      // Looked up afresh at each check, because the component may come or go while frames run. The
      // comparison is between texts, so VALUE must be written just as `print field` shows it.
      platform::Component* c = engine.FindFirstOfTypeName(type);
      if (!c) return false;
      const auto* f = c->Type().FindField(field);
      return f && f->read(*c) == value;
    });
  }
  d.Error("usage: until scene NAME SECONDS | until active OBJECT SECONDS | until field TYPE FIELD VALUE SECONDS");
  return false;
}

// Finds active objects only, and goes through the button's own Press, so a button that refuses the
// press makes the command fail.
bool Tap(ScriptDriver& d, const Args& a, const std::string&) {
  if (a.size() != 2) {
    d.Error("usage: tap OBJECT");
    return false;
  }
  platform::GameObject* o = d.host().engine().Find(a[1], false);
  if (!o) {
    d.Error("no active object named " + a[1]);
    return false;
  }
  auto* button = o->GetComponent<platform::Button>();
  if (!button) {
    d.Error(a[1] + " has no button");
    return false;
  }
  if (!button->Press()) {
    d.Error("button " + a[1] + " did nothing (not interactable)");
    return false;
  }
  return true;
}

bool Input(ScriptDriver& d, const Args& a, const std::string& rest) {
  if (a.size() < 2) {
    d.Error("usage: input OBJECT TEXT");
    return false;
  }
  platform::GameObject* o = d.host().engine().Find(a[1], false);
  // A missing object also gives a null field, so one test covers both cases and the message tells
  // them apart.
  auto* field = o ? o->GetComponent<platform::TextInput>() : nullptr;
  if (!field) {
    d.Error(o ? a[1] + " has no text input" : "no active object named " + a[1]);
    return false;
  }
  // Taken from the raw line, not the split words, to keep the spacing of the text. It expects rest
  // to begin with the object's name: "Name  Bob" loses the name and one space, leaving " Bob". The
  // min keeps substr from throwing if rest is shorter than the name. No text at all empties the
  // field.
  std::string text = rest.substr(std::min(rest.size(), a[1].size()));
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  field->text = text;
  return true;
}

bool CallOp(ScriptDriver& d, const Args& a, const std::string&) {
  if (a.size() != 3) {
    d.Error("usage: call TYPE OP");
    return false;
  }
  auto& engine = d.host().engine();
  platform::Component* c = engine.FindFirstOfTypeName(a[1]);
  if (!c) {
    d.Error("no active component " + a[1]);
    return false;
  }
  // Finding the component is checked here; whether the operation succeeded is the engine's answer,
  // passed on as it is.
  return engine.Call(*c, a[2]);
}

bool SetField(ScriptDriver& d, const Args& a, const std::string&) {
  if (a.size() != 4) {
    d.Error("usage: set TYPE FIELD VALUE");
    return false;
  }
  platform::Component* c = d.host().engine().FindFirstOfTypeName(a[1]);
  const auto* f = c ? c->Type().FindField(a[2]) : nullptr;
  if (!f) {
    d.Error(c ? "no field " + a[2] + " on " + a[1] : "no active component " + a[1]);
    return false;
  }
  // The field converts the text itself and returns false when it cannot, which is reported with
  // the value as typed.
  if (!f->write(*c, a[3])) {
    d.Error("cannot write " + a[3] + " to " + a[1] + "." + a[2]);
    return false;
  }
  return true;
}

bool SetKey(ScriptDriver& d, const Args& a, const std::string&) {
  if (a.size() != 3) {
    d.Error("usage: key KEY VALUE");
    return false;
  }
  auto& s = d.host().settings();
  // The dot decides the stored type: "3.0" is kept as a float and "3" as an integer. "1e5" has no
  // dot, so it is tried as an integer and refused.
  if (a[2].find('.') != std::string::npos) {
    float v;
    if (!ParseFloat(a[2], v)) {
      d.Error("not a number: " + a[2]);
      return false;
    }
    s.SetFloat(a[1], v);
  } else {
    long long v;
    if (!ParseWhole(a[2], v) || v < INT32_MIN || v > INT32_MAX) {
      d.Error("not a 32-bit integer: " + a[2]);
      return false;
    }
    s.SetInt(a[1], static_cast<int>(v));
  }
  return true;
}

// `print WHAT ...`: one function per WHAT; `a` is the whole command.
bool PrintScene(ScriptDriver& d, const Args&, const std::string&) {
  auto& engine = d.host().engine();
  d.Print(engine.CurrentSceneName() + " " + std::to_string(engine.CurrentSceneIndex()));
  return true;
}

bool PrintActive(ScriptDriver& d, const Args& a, const std::string&) {
  platform::GameObject* o = d.host().engine().Find(a[2], true);
  // A missing object is an answer here, not an error, so a script can test for it. "true" needs
  // the object's parents to be active as well.
  d.Print(!o ? "missing" : o->activeInHierarchy() ? "true" : "false");
  return true;
}

bool PrintText(ScriptDriver& d, const Args& a, const std::string&) {
  platform::GameObject* o = FindAny(d.host().engine(), a[2]);
  auto* label = o ? o->GetComponent<platform::TextLabel>() : nullptr;
  auto* input = o ? o->GetComponent<platform::TextInput>() : nullptr;
  if (!label && !input) {
    d.Error(o ? a[2] + " has no text label" : "no object named " + a[2]);
    return false;
  }
  // The label wins when an object has both a label and an input.
  d.Print(label ? label->text : input->text);
  return true;
}

bool PrintParam(ScriptDriver& d, const Args& a, const std::string&) {
  platform::GameObject* o = FindAny(d.host().engine(), a[2]);
  auto* anim = o ? o->GetComponent<platform::Animator>() : nullptr;
  if (!anim || !anim->HasParam(a[3])) {
    // Names the first thing that is missing, in the order object, animator, parameter.
    d.Error(!o      ? "no object named " + a[2]
            : !anim ? a[2] + " has no animator"
                    : "no parameter " + a[3] + " on " + a[2]);
    return false;
  }
  d.Print(anim->FormatParam(a[3]));
  return true;
}

bool PrintField(ScriptDriver& d, const Args& a, const std::string&) {
  platform::Component* c = d.host().engine().FindFirstOfTypeName(a[2]);
  const auto* f = c ? c->Type().FindField(a[3]) : nullptr;
  if (!f) {
    d.Error(c ? "no field " + a[3] + " on " + a[2] : "no active component " + a[2]);
    return false;
  }
  d.Print(f->read(*c));
  return true;
}

bool PrintKey(ScriptDriver& d, const Args& a, const std::string&) {
  auto& s = d.host().settings();
  // The type held can be seen only in a MemorySettings, through its variant. A float found there
  // is printed as a float; other values go through GetInt.
  if (!s.HasKey(a[2]))
    d.Print("missing");
  else if (auto* mem = dynamic_cast<platform::MemorySettings*>(&s);
           mem && mem->Get(a[2]) && std::holds_alternative<float>(*mem->Get(a[2])))
    d.Print(platform::FormatFieldValue(s.GetFloat(a[2])));
  else
    d.Print(std::to_string(s.GetInt(a[2])));
  return true;
}

// The closing "." tells a reader where the list ends, as its length is not known beforehand; an
// empty list prints just that line.
void PrintList(ScriptDriver& d, const std::vector<std::string>& lines) {
  for (const auto& line : lines) d.Print(line);
  d.Print(".");
}

bool PrintLog(ScriptDriver& d, const Args&, const std::string&) {
  PrintList(d, d.host().device().TakeNewLogLines());
  return true;
}

bool PrintSounds(ScriptDriver& d, const Args&, const std::string&) {
  // Look comes before Take, so that the engine's present state is taken in before the list is
  // handed over.
  d.sounds().Look(d.host().engine());
  PrintList(d, d.sounds().Take());
  return true;
}

bool PrintPages(ScriptDriver& d, const Args&, const std::string&) {
  PrintList(d, d.TakeOpenedPages());
  return true;
}

bool PrintRotation(ScriptDriver& d, const Args& a, const std::string&) {
  platform::GameObject* o = FindAnyOrError(d, a[2]);
  if (!o) return false;
  d.Print(platform::FormatFieldValue(o->rotationZ));
  return true;
}

std::string Hex(platform::Color c) {
  // Ten bytes hold the '#', four channels of two digits and the ending null: red 255 and alpha 255
  // with the rest 0 gives "#ff0000ff".
  char text[10];
  std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
  return text;
}

// One line a row: the texts its labels show, then the first label's colour;
// a row that is hidden says so first.
bool PrintRows(ScriptDriver& d, const Args& a, const std::string&) {
  platform::GameObject* parent = FindAnyOrError(d, a[2]);
  if (!parent) return false;
  std::vector<std::string> lines;
  for (const auto& row : parent->children()) {
    // A row marked for destruction is still among the children, but it is on its way out and is
    // not listed.
    if (row->PendingDestroy()) continue;
    // Uses the row's own flag, so rows under a hidden parent are not all marked hidden.
    std::string line = row->activeSelf() ? "" : "hidden ";
    const auto labels = leaderboard::RowLabels(*row);
    for (const auto* label : labels) line += label->text + " | ";
    // A row with no labels gives "-", which also keeps front() from being called on an empty list.
    // A row with two labels reads like "Ann | 120 | #ffffffff".
    line += labels.empty() ? "-" : Hex(labels.front()->color);
    lines.push_back(line);
  }
  PrintList(d, lines);
  return true;
}

// The word count includes "print" and WHAT. It is checked before run is called, which is why the
// print functions read a[2] and a[3] without a check of their own.
struct PrintWhat {
  const char* what;
  const char* operands;  // for the usage line
  std::size_t words;     // of the whole command
  Run run;
};

// A row added here is both dispatched and shown in the usage line; its word count must cover each
// index its function reads.
constexpr PrintWhat kPrints[] = {
    {"scene", "", 2, PrintScene},
    {"active", " OBJECT", 3, PrintActive},
    {"text", " OBJECT", 3, PrintText},
    {"param", " OBJECT PARAM", 4, PrintParam},
    {"field", " TYPE FIELD", 4, PrintField},
    {"key", " KEY", 3, PrintKey},
    {"log", "", 2, PrintLog},
    {"sounds", "", 2, PrintSounds},
    {"rotation", " OBJECT", 3, PrintRotation},
    {"rows", " OBJECT", 3, PrintRows},
    {"pages", "", 2, PrintPages},
};

bool Print(ScriptDriver& d, const Args& a, const std::string& rest) {
  for (const auto& p : kPrints) {
    // The size is compared first, so a bare "print" never reads a[1]: no row has fewer than 2
    // words.
    if (a.size() == p.words && a[1] == p.what) return p.run(d, a, rest);
  }
  std::string usage = "usage: print";
  // Comparing addresses picks out the first row, which follows a space; the later ones follow a
  // bar.
  for (const auto& p : kPrints) usage += std::string(&p == kPrints ? " " : " | ") + p.what + p.operands;
  d.Error(usage);
  return false;
}

// The rest of the line as it stands: a marker in the output.
bool Echo(ScriptDriver& d, const Args&, const std::string& rest) {
  d.Print(rest);
  return true;
}

bool QuitCommand(ScriptDriver& d, const Args&, const std::string&) {
  d.Quit();
  return true;
}

struct Builtin {
  const char* name;
  Run run;
};

// The words a script types, each with its handler; AddBuiltins registers whatever is listed.
constexpr Builtin kBuiltins[] = {
    {"seed", Seed},       {"reachability", SetReachability},
    {"scene", LoadScene}, {"frames", Frames},
    {"wait", Wait},       {"until", UntilCondition},
    {"tap", Tap},         {"input", Input},
    {"call", CallOp},     {"set", SetField},
    {"key", SetKey},      {"print", Print},
    {"echo", Echo},       {"quit", QuitCommand},
};

}  // namespace

void ScriptDriver::AddBuiltins() {
  for (const auto& b : kBuiltins) {
    // Wraps the plain function in a handler that supplies the driver. The function pointer is
    // copied into the lambda, while this is held as a pointer, so the handlers must not be run
    // after the driver is gone.
    AddCommand(b.name, [this, run = b.run](const Args& a, const std::string& rest) { return run(*this, a, rest); });
  }
}

}  // namespace driver
