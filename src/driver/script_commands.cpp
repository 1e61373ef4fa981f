// The driver's built-in commands. Their words and outputs are a stable
// interface: tests, bots and demos depend on them.
#include <cmath>
#include <string>

#include "driver/component_lookup.h"
#include "driver/script_driver.h"
#include "platform/anim/animator.h"
#include "platform/device/local_device.h"
#include "platform/engine/scene_catalog.h"
#include "platform/storage/memory_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/text_input.h"
#include "platform/ui/text_label.h"

namespace driver {
namespace {

constexpr float kDefaultDt = 1.0f / 60.0f;

bool ParseFloat(const std::string& s, float& out) { return platform::ParseFieldValue(s, out); }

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

bool IsWhole(const std::string& s) {
  long long v;
  return ParseWhole(s, v);
}

}  // namespace

void ScriptDriver::AddBuiltins() {
  auto& engine = host_.engine();

  AddCommand("seed", [this, &engine](const Args& a, const std::string&) {
    long long n;
    if (a.size() != 2 || !ParseWhole(a[1], n) || n < 0) {
      Error("usage: seed N");
      return false;
    }
    engine.random().Seed(static_cast<std::uint64_t>(n));
    return true;
  });

  AddCommand("reachability", [this](const Args& a, const std::string&) {
    if (a.size() == 2 && a[1] == "none")
      host_.device().SetReachability(platform::Reachability::kNotReachable);
    else if (a.size() == 2 && a[1] == "carrier")
      host_.device().SetReachability(platform::Reachability::kCarrierData);
    else if (a.size() == 2 && a[1] == "lan")
      host_.device().SetReachability(platform::Reachability::kLocalNetwork);
    else {
      Error("usage: reachability none|carrier|lan");
      return false;
    }
    return true;
  });

  AddCommand("scene", [this, &engine](const Args& a, const std::string&) {
    if (a.size() != 2) {
      Error("usage: scene NAME|INDEX");
      return false;
    }
    std::string name = a[1];
    if (long long index; ParseWhole(a[1], index)) {
      const auto& order = platform::SceneCatalog::Order();
      if (index < 0 || index >= static_cast<long long>(order.size())) {
        Error("no scene at position " + a[1]);
        return false;
      }
      name = order[static_cast<std::size_t>(index)];
    }
    return engine.LoadSceneNow(name);
  });

  AddCommand("frames", [this](const Args& a, const std::string&) {
    long long n;
    float dt = kDefaultDt;
    if (a.size() < 2 || a.size() > 3 || !ParseWhole(a[1], n) || n < 0 ||
        (a.size() == 3 && (!ParseFloat(a[2], dt) || dt < 0))) {
      Error("usage: frames N [DT]");
      return false;
    }
    for (long long i = 0; i < n; ++i) Step(dt);
    return true;
  });

  AddCommand("wait", [this](const Args& a, const std::string&) {
    float seconds, dt = kDefaultDt;
    if (a.size() < 2 || a.size() > 3 || !ParseFloat(a[1], seconds) || seconds < 0 ||
        (a.size() == 3 && (!ParseFloat(a[2], dt) || dt <= 0))) {
      Error("usage: wait SECONDS [DT]");
      return false;
    }
    const long long n = static_cast<long long>(std::ceil(seconds / dt - 1e-4));
    for (long long i = 0; i < n; ++i) Step(dt);
    return true;
  });

  AddCommand("until", [this, &engine](const Args& a, const std::string&) {
    float seconds;
    if (a.size() == 4 && a[1] == "scene" && ParseFloat(a[3], seconds)) {
      const std::string name = a[2];
      return Until("scene " + name, seconds, [&engine, name] { return engine.CurrentSceneName() == name; });
    }
    if (a.size() == 4 && a[1] == "active" && ParseFloat(a[3], seconds)) {
      const std::string name = a[2];
      return Until("active " + name, seconds, [&engine, name] { return engine.Find(name, false) != nullptr; });
    }
    if (a.size() == 6 && a[1] == "field" && ParseFloat(a[5], seconds)) {
      const std::string type = a[2], field = a[3], value = a[4];
      platform::Component* probe = FindComponent(engine, type);
      if (probe && !probe->Type().FindField(field)) {
        Error("no field " + field + " on " + type);
        return false;
      }
      return Until("field " + type + " " + field + " " + value, seconds, [&engine, type, field, value] {
        platform::Component* c = FindComponent(engine, type);
        if (!c) return false;
        const auto* f = c->Type().FindField(field);
        return f && f->read(*c) == value;
      });
    }
    Error(
        "usage: until scene NAME SECONDS | until active OBJECT SECONDS | until field TYPE[@OBJECT] FIELD VALUE "
        "SECONDS");
    return false;
  });

  AddCommand("tap", [this, &engine](const Args& a, const std::string&) {
    if (a.size() != 2) {
      Error("usage: tap OBJECT");
      return false;
    }
    platform::GameObject* o = engine.Find(a[1], false);
    if (!o) {
      Error("no active object named " + a[1]);
      return false;
    }
    auto* button = o->GetComponent<platform::Button>();
    if (!button) {
      Error(a[1] + " has no button");
      return false;
    }
    if (!button->Press()) {
      Error("button " + a[1] + " did nothing (not interactable)");
      return false;
    }
    return true;
  });

  AddCommand("input", [this, &engine](const Args& a, const std::string& rest) {
    if (a.size() < 2) {
      Error("usage: input OBJECT TEXT");
      return false;
    }
    platform::GameObject* o = engine.Find(a[1], false);
    auto* field = o ? o->GetComponent<platform::TextInput>() : nullptr;
    if (!field) {
      Error(o ? a[1] + " has no text input" : "no active object named " + a[1]);
      return false;
    }
    std::string text = rest.substr(std::min(rest.size(), a[1].size()));
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    field->text = text;
    return true;
  });

  AddCommand("call", [this, &engine](const Args& a, const std::string&) {
    if (a.size() != 3) {
      Error("usage: call TYPE[@OBJECT] OP");
      return false;
    }
    platform::Component* c = FindComponent(engine, a[1]);
    if (!c) {
      Error("no active component " + a[1]);
      return false;
    }
    return engine.Call(*c, a[2]);
  });

  AddCommand("set", [this, &engine](const Args& a, const std::string&) {
    if (a.size() != 4) {
      Error("usage: set TYPE[@OBJECT] FIELD VALUE");
      return false;
    }
    platform::Component* c = FindComponent(engine, a[1]);
    const auto* f = c ? c->Type().FindField(a[2]) : nullptr;
    if (!f) {
      Error(c ? "no field " + a[2] + " on " + a[1] : "no active component " + a[1]);
      return false;
    }
    if (!f->write(*c, a[3])) {
      Error("cannot write " + a[3] + " to " + a[1] + "." + a[2]);
      return false;
    }
    return true;
  });

  AddCommand("key", [this](const Args& a, const std::string&) {
    if (a.size() != 3) {
      Error("usage: key KEY VALUE");
      return false;
    }
    auto& s = host_.settings();
    if (a[2].find('.') != std::string::npos) {
      float v;
      if (!ParseFloat(a[2], v)) {
        Error("not a number: " + a[2]);
        return false;
      }
      s.SetFloat(a[1], v);
    } else {
      long long v;
      if (!ParseWhole(a[2], v) || v < INT32_MIN || v > INT32_MAX) {
        Error("not a 32-bit integer: " + a[2]);
        return false;
      }
      s.SetInt(a[1], static_cast<int>(v));
    }
    return true;
  });

  AddCommand("print", [this, &engine](const Args& a, const std::string&) {
    const std::string what = a.size() > 1 ? a[1] : "";
    if (what == "scene" && a.size() == 2) {
      Print(engine.CurrentSceneName() + " " + std::to_string(engine.CurrentSceneIndex()));
      return true;
    }
    if (what == "active" && a.size() == 3) {
      platform::GameObject* o = engine.Find(a[2], true);
      Print(!o ? "missing" : o->activeInHierarchy() ? "true" : "false");
      return true;
    }
    if (what == "text" && a.size() == 3) {
      platform::GameObject* o = engine.Find(a[2], false);
      if (!o) o = engine.Find(a[2], true);
      auto* label = o ? o->GetComponent<platform::TextLabel>() : nullptr;
      auto* input = o ? o->GetComponent<platform::TextInput>() : nullptr;
      if (!label && !input) {
        Error(o ? a[2] + " has no text label" : "no object named " + a[2]);
        return false;
      }
      Print(label ? label->text : input->text);
      return true;
    }
    if (what == "param" && a.size() == 4) {
      platform::GameObject* o = engine.Find(a[2], false);
      if (!o) o = engine.Find(a[2], true);
      // Or the object of a component: the one fighter a battle shows of many.
      if (platform::Component* c = o ? nullptr : FindComponent(engine, a[2])) o = &c->gameObject();
      auto* anim = o ? o->GetComponent<platform::Animator>() : nullptr;
      if (!anim || !anim->HasParam(a[3])) {
        Error(!o      ? "no object named " + a[2]
              : !anim ? a[2] + " has no animator"
                      : "no parameter " + a[3] + " on " + a[2]);
        return false;
      }
      Print(anim->FormatParam(a[3]));
      return true;
    }
    if (what == "field" && a.size() == 4) {
      platform::Component* c = FindComponent(engine, a[2]);
      const auto* f = c ? c->Type().FindField(a[3]) : nullptr;
      if (!f) {
        Error(c ? "no field " + a[3] + " on " + a[2] : "no active component " + a[2]);
        return false;
      }
      Print(f->read(*c));
      return true;
    }
    if (what == "key" && a.size() == 3) {
      auto& s = host_.settings();
      if (!s.HasKey(a[2]))
        Print("missing");
      else if (auto* mem = dynamic_cast<platform::MemorySettings*>(&s);
               mem && mem->Get(a[2]) && std::holds_alternative<float>(*mem->Get(a[2])))
        Print(platform::FormatFieldValue(s.GetFloat(a[2])));
      else
        Print(std::to_string(s.GetInt(a[2])));
      return true;
    }
    if (what == "log" && a.size() == 2) {
      for (const auto& line : host_.device().TakeNewLogLines()) Print(line);
      Print(".");
      return true;
    }
    Error(
        "usage: print scene | active OBJECT | text OBJECT | param OBJECT|TYPE[@OBJECT] PARAM | field TYPE[@OBJECT] "
        "FIELD | key KEY | log");
    return false;
  });

  AddCommand("quit", [this](const Args&, const std::string&) {
    quit_ = true;
    return true;
  });
  (void)IsWhole;
}

}  // namespace driver
