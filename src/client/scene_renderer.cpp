#include "client/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

#include "client/fighter_painter.h"
#include "client/fighter_pose.h"
#include "client/quest_looks.h"
#include "client/ui_painter.h"
#include "duel/vocabulary.h"
#include "leaderboard/leaderboard_rows.h"
#include "platform/anim/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/text_input.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"

namespace client {
namespace {

constexpr float kLogicalWidth = 1280, kLogicalHeight = 720;
// The shaker moves by fractions of a world unit; this many logical pixels make one.
constexpr float kShakePixelsPerUnit = 50;
constexpr double kPressedSeconds = 0.18;
// The swipe crosses the screen in this time, shorter than a screen's load
// delay so that it is seen to cover before the cut; the next screen is then
// uncovered as fast.
constexpr double kSweepSeconds = 0.36;
// From fully off the screen to centred: half the overlay and half the
// screen's diagonal, with the stripes.
constexpr float kSweepTravel = 1560;
// How long a lost hit point takes to break and fall away.
constexpr double kHeartBreakSeconds = 0.8;

float EaseOut(double k) {
  const float t = static_cast<float>(std::clamp(k, 0.0, 1.0));
  return 1 - (1 - t) * (1 - t);
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A look that paints the whole logical screen opaque: a full-screen backdrop
// (copied without blending) or a quest map's ground.
bool CoversScreen(const SceneItem& i) {
  if (!i.visual || !(StartsWith(i.visual->look, "backdrop.") || i.visual->look == "quest.map")) return false;
  const float w = i.visual->width / 2, h = i.visual->height / 2;
  return i.position.x - w <= 0 && i.position.x + w >= kLogicalWidth && i.position.y - h <= 0 &&
         i.position.y + h >= kLogicalHeight;
}

int StageOf(const platform::Animator& a) {
  static const char* kNumbers[5] = {"timer01", "timer02", "timer03", "timer04", "timer05"};
  for (int i = 4; i >= 0; --i) {
    if (a.GetBool(kNumbers[i])) return i + 1;
  }
  if (a.GetBool("timerGo")) return 0;
  return -1;
}

const platform::Animator* AnimatorNear(const SceneItem& item) {
  if (item.animator) return item.animator;
  for (const platform::GameObject* o = item.object->parent(); o; o = o->parent()) {
    if (auto* a = o->GetComponent<platform::Animator>()) return a;
  }
  for (const auto& child : item.object->children()) {
    if (auto* a = child->GetComponent<platform::Animator>()) return a;
  }
  return nullptr;
}

// A bar's toggle ("highTauntToggle", "lowAttackToggle") is lit when the
// player's fighter holds that choice now.
struct ToggleInfo {
  bool on = false;
  int height = -1;
};

ToggleInfo ToggleFor(const platform::Engine& engine, std::string_view name) {
  ToggleInfo info;
  const char* field = nullptr;
  for (const duel::HeightWords& w : duel::kHeightWords) {
    if (name == w.tauntToggle) field = duel::FlagName(duel::FlagKind::kTaunt, w.height);
    if (name == w.attackToggle) field = duel::FlagName(duel::FlagKind::kAttackSelected, w.height);
    if (field) {
      info.height = static_cast<int>(w.height);
      break;
    }
  }
  if (!field) return info;
  // Online, the device that plays player two shows player two's bars.
  const bool playerTwosBars = engine.Find("p2Controls", false) != nullptr;
  for (const char* carrier : {playerTwosBars ? "Online_PlayerTwoController" : "PlayerOneController",
                              "TutorialPlayerOne", "Online_PlayerOneController", "QuestBattlePlayer"}) {
    const platform::Component* c = engine.FindFirstOfTypeName(carrier);
    if (!c) continue;
    if (const auto* f = c->Type().FindField(field)) info.on = f->read(*c) == "true";
    break;
  }
  return info;
}

// What a piece of furniture's picture depends on besides its place: the
// look, size and colour, and its state flags.
std::string PieceKey(const platform::Visual& v, std::initializer_list<bool> flags) {
  std::string key = v.look;
  key += ' ' + std::to_string(v.width) + 'x' + std::to_string(v.height) + ' ' + std::to_string(v.color.r) + ',' +
         std::to_string(v.color.g) + ',' + std::to_string(v.color.b) + ',' + std::to_string(v.color.a) + ' ';
  for (bool f : flags) key += f ? '1' : '0';
  return key;
}

TextRenderer::Align AlignOf(platform::TextLabel::Align a) {
  switch (a) {
    case platform::TextLabel::Align::kLeft:
      return TextRenderer::Align::kLeft;
    case platform::TextLabel::Align::kRight:
      return TextRenderer::Align::kRight;
    case platform::TextLabel::Align::kCenter:
      break;
  }
  return TextRenderer::Align::kCenter;
}

// What drawing one look needs.
struct LookContext {
  Painter& painter;
  TextRenderer& text;
  PieceCache& pieces;
  BackdropPainter& backdrops;
  const platform::Engine& engine;
  const SceneItem& item;
  const platform::Visual& v;
  std::optional<SDL_FPoint> hover;
  double clock;
  float slide;  // the swipe's place along its sweep
};

ui::ButtonState ButtonStateOf(const LookContext& c) {
  ui::ButtonState s;
  if (const platform::Button* b = c.item.button) {
    s.interactable = b->interactable;
    s.pressed = b->lastPressTime >= 0 && c.clock - b->lastPressTime < kPressedSeconds;
    s.hover = c.hover && HitBoxOf(c.item).Contains(c.hover->x, c.hover->y);
  }
  return s;
}

// How far a piece's cached picture reaches past its box (a shadow, a badge).
struct Reach {
  float left, top, right, bottom;
};

// A piece of furniture, painted once into the cache for its key.
template <class Paint>
void CachedPiece(const LookContext& c, std::initializer_list<bool> flags, Reach r, Paint paint) {
  const float x = c.item.position.x, y = c.item.position.y, w = c.v.width, h = c.v.height;
  c.pieces.Draw(c.painter, c.item.object, PieceKey(c.v, flags), x - w / 2 - r.left, y - h / 2 - r.top,
                w + r.left + r.right, h + r.top + r.bottom, [&](Painter& p) { paint(p, x, y, w, h); });
}

void BackdropLook(const LookContext& c) {
  const float x = c.item.position.x, y = c.item.position.y, w = c.v.width, h = c.v.height;
  const std::string_view look = c.v.look;
  // Full-screen backdrops reach a little past the edges so a shake shows no seam.
  const bool full = w >= kLogicalWidth && h >= kLogicalHeight;
  // A smaller piece of the crowd arena is one of its side stands.
  std::string_view piece = look;
  if (!full && look == "backdrop.arena") piece = x < kLogicalWidth / 2 ? "backdrop.arena.left" : "backdrop.arena.right";
  c.backdrops.Draw(c.painter, piece, x, y, full ? w + 24 : w, full ? h + 24 : h, c.v.color, c.clock);
}

void FighterLook(const LookContext& c) {
  const float h = c.v.height > 0 ? c.v.height : 300;
  PoseInput in;
  in.clock = c.clock;
  if (const platform::Animator* a = AnimatorNear(c.item)) {
    in.state = a->CurrentStateName();
    in.normalizedTime = a->NormalizedTime();
    in.stance = StanceFromParams(*a);
    in.outcome = OutcomeFromParams(*a);
  }
  const Pose pose = ComputePose(in);
  // A fighter's colour is its side's: it dyes the jacket and the sash.
  FighterStyle style = StyleFor(c.v.look);
  const platform::Color plain;
  if (!(c.v.color.r == plain.r && c.v.color.g == plain.g && c.v.color.b == plain.b)) {
    const SDL_Color side = Sdl(c.v.color);
    style.top = Mix(style.top, side, 0.85f);
    style.sash = Mix(style.sash, Rgba(side.r / 3, side.g / 3, side.b / 3), 0.8f);
  }
  DrawFighter(c.painter, style, pose, c.item.position.x, c.item.position.y + h / 2, h, c.v.flipX, plain, in.clock);
}

void ButtonLook(const LookContext& c) {
  ui::ButtonState s = ButtonStateOf(c);
  s.locked = c.v.look == "button.locked";
  // The locked look's padlock badge stands out over the top corner.
  const float m = s.locked ? 30.f : 12.f;
  CachedPiece(c, {s.locked, s.interactable, s.pressed, s.hover}, {m, m, m, m},
              [&](Painter& p, float x, float y, float w, float h) { ui::Button(p, x, y, w, h, c.v.color, s); });
}

void ToggleLook(const LookContext& c) {
  const ui::ButtonState s = ButtonStateOf(c);
  const ToggleInfo t = ToggleFor(c.engine, c.item.object->name());
  CachedPiece(
      c, {s.interactable, s.pressed, s.hover, t.on, t.height == 0, t.height == 1, t.height == 2}, {12, 12, 12, 12},
      [&](Painter& p, float x, float y, float w, float h) { ui::Toggle(p, x, y, w, h, c.v.color, s, t.on, t.height); });
}

void PanelLook(const LookContext& c) {
  CachedPiece(c, {}, {6, 6, 8, 10},
              [&](Painter& p, float x, float y, float w, float h) { ui::Panel(p, x, y, w, h, c.v.color); });
}

void PopupLook(const LookContext& c) {
  // A pop-up dims the whole screen behind it.
  const float x = c.item.position.x, y = c.item.position.y, w = c.v.width, h = c.v.height;
  c.pieces.Draw(c.painter, c.item.object, PieceKey(c.v, {}), 0, 0, kLogicalWidth, kLogicalHeight,
                [&](Painter& p) { ui::Popup(p, x, y, w, h, c.v.color); });
}

// The player's own row: its labels carry the own-row colour.
bool IsOwnRow(const platform::GameObject& row) {
  for (const auto& child : row.children()) {
    if (const auto* l = child->GetComponent<platform::TextLabel>(); l && l->color == leaderboard::kOwnRowColor) {
      return true;
    }
  }
  return false;
}

void RowLook(const LookContext& c) {
  const bool own = IsOwnRow(*c.item.object);
  CachedPiece(c, {own}, {4, 4, 4, 4},
              [&](Painter& p, float x, float y, float w, float h) { ui::Row(p, x, y, w, h, c.v.color, own); });
}

void BarLook(const LookContext& c) {
  CachedPiece(c, {}, {2, 2, 2, 2},
              [&](Painter& p, float x, float y, float w, float h) { ui::Bar(p, x, y, w, h, c.v.color); });
}

void TextFieldLook(const LookContext& c) {
  const bool focused = c.item.input && c.item.input->focused;
  CachedPiece(c, {focused}, {5, 5, 5, 5},
              [&](Painter& p, float x, float y, float w, float h) { ui::TextField(p, x, y, w, h, focused); });
}

void UnknownLook(const LookContext& c) {
  CachedPiece(c, {}, {3, 3, 3, 3},
              [&](Painter& p, float x, float y, float w, float h) { ui::Unknown(p, x, y, w, h, c.v.color); });
}

// The round clock's display is drawn from its parameters (DrawCountdown).
void ClockLook(const LookContext&) {}

void LoadingLook(const LookContext& c) {
  ui::Loading(c.painter, c.item.position.x, c.item.position.y, c.v.width, c.v.height, c.clock);
}

void HitPointLook(const LookContext& c) {
  ui::HitPointMarker(c.painter, c.item.position.x, c.item.position.y, c.v.width, c.v.height, c.v.color, c.clock);
}

void TellLook(const LookContext& c) {
  ui::Tell(c.painter, c.item.position.x, c.item.position.y, c.v.width, c.v.height, c.v.color, c.clock);
}

void SwipeLook(const LookContext& c) {
  ui::Swipe(c.painter, c.item.position.x, c.item.position.y, c.v.width, c.v.height, c.v.color, c.item.object->rotationZ,
            c.slide);
}

void HintLook(const LookContext& c) {
  ui::Hint(c.painter, c.item.position.x, c.item.position.y, c.v.width, c.v.height, c.v.color, c.clock);
}

void InterstitialLook(const LookContext& c) {
  ui::AdInterstitial(c.painter, c.text, c.item.position.x, c.item.position.y, c.v.width, c.v.height);
}

void BannerLook(const LookContext& c) {
  ui::AdBanner(c.painter, c.text, c.item.position.x, c.item.position.y, c.v.width, c.v.height);
}

void QuestLook(const LookContext& c) { DrawQuestLook(c.painter, c.pieces, c.engine, c.item); }

struct Look {
  std::string_view name;  // a family ("backdrop.*") when it ends in a dot
  void (*draw)(const LookContext&);
  bool world;  // part of the arena's world, which the camera shake moves
};

// Every look the scenes name; anything else is drawn as an unknown piece.
constexpr Look kLooks[] = {
    {"backdrop.", BackdropLook, true},
    {"fighter.", FighterLook, true},
    {"tell", TellLook, true},
    {"button", ButtonLook, false},
    {"button.locked", ButtonLook, false},
    {"toggle", ToggleLook, false},
    {"panel", PanelLook, false},
    {"popup", PopupLook, false},
    {"row", RowLook, false},
    {"bar", BarLook, false},
    {"input", TextFieldLook, false},
    {"textfield", TextFieldLook, false},
    {"loading", LoadingLook, false},
    {"clock", ClockLook, false},
    {"marker.hp", HitPointLook, false},
    {"swipe", SwipeLook, false},
    {"hint", HintLook, false},
    {"ad.interstitial", InterstitialLook, false},
    {"ad.banner", BannerLook, false},
    {"quest.", QuestLook, false},
};
constexpr Look kUnknownLook = {"", UnknownLook, false};

const Look& LookFor(std::string_view look) {
  for (const Look& l : kLooks) {
    if (l.name.ends_with('.') ? StartsWith(look, l.name) : look == l.name) return l;
  }
  return kUnknownLook;
}

}  // namespace

View LetterboxFor(int w, int h) {
  View v;
  v.scale = std::min(static_cast<float>(w) / kLogicalWidth, static_cast<float>(h) / kLogicalHeight);
  if (v.scale <= 0) v.scale = 1;
  v.offsetX = (static_cast<float>(w) - kLogicalWidth * v.scale) / 2;
  v.offsetY = (static_cast<float>(h) - kLogicalHeight * v.scale) / 2;
  return v;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::string fontDir)
    : renderer_(renderer),
      painter_(renderer),
      text_(renderer, std::move(fontDir)),
      backdrops_(renderer),
      pieces_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

platform::Vec3 SceneRenderer::ShakeOffset(const platform::Engine& engine) {
  const platform::Component* shaker = engine.FindFirstOfTypeName("CameraShake");
  if (!shaker) {
    shaker_ = nullptr;
    return {};
  }
  const platform::Vec3 pos = shaker->gameObject().localPosition;
  if (shaker != shaker_) {
    shaker_ = shaker;
    shakerRest_ = pos;
    return {};
  }
  const float dx = pos.x - shakerRest_.x, dy = pos.y - shakerRest_.y;
  if (dx == 0 && dy == 0) return {};
  // The shake writes small offsets from the origin; a shaker at rest elsewhere
  // jumps to them, so only small positions count.
  if (std::fabs(dx) < 1 && std::fabs(dy) < 1) return {dx * kShakePixelsPerUnit, dy * kShakePixelsPerUnit, 0};
  if (std::fabs(pos.x) < 1 && std::fabs(pos.y) < 1)
    return {pos.x * kShakePixelsPerUnit, pos.y * kShakePixelsPerUnit, 0};
  return {};
}

void SceneRenderer::Draw(const platform::Engine& engine, int outputWidth, int outputHeight,
                         std::optional<SDL_FPoint> hover, const platform::Button* ringed) {
  view_ = LetterboxFor(outputWidth, outputHeight);
  CollectSceneItems(engine, items_);
  // The screen behind everything: a deep ink wash rather than flat black,
  // unless an opaque full-screen look covers it (filling the screen twice
  // costs a frame's time on a software renderer). Nor is anything drawn that
  // the last such look covers: a quest battle's backdrop hides the map.
  std::size_t firstSeen = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (CoversScreen(items_[i])) firstSeen = i;
  }
  const bool covered = !items_.empty() && CoversScreen(items_[firstSeen]);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // A covering backdrop is copied opaque over the whole output unless the
  // output is letterboxed; then clearing first would only cost time.
  if (!covered || view_.offsetX > 0 || view_.offsetY > 0) {
    SDL_SetRenderDrawColor(renderer_, 8, 8, 12, 255);
    SDL_RenderClear(renderer_);
  }
  SDL_Rect clip{static_cast<int>(std::floor(view_.offsetX)), static_cast<int>(std::floor(view_.offsetY)),
                static_cast<int>(std::ceil(kLogicalWidth * view_.scale)),
                static_cast<int>(std::ceil(kLogicalHeight * view_.scale))};
  SDL_RenderSetClipRect(renderer_, &clip);
  painter_.SetView(view_.scale, view_.offsetX, view_.offsetY);
  if (!covered) painter_.RectGradient(0, 0, kLogicalWidth, kLogicalHeight, Rgba(30, 26, 38), Rgba(12, 10, 16));

  const platform::Vec3 shake = ShakeOffset(engine);
  sweep_.seenThisFrame = false;
  // The ring goes on top of its button's layer (over the buttons next to it)
  // and under every higher one.
  std::optional<HitBox> ring;
  int ringLayer = 0;
  for (std::size_t i = firstSeen; i < items_.size(); ++i) {
    const SceneItem& item = items_[i];
    if (ring && item.layer > ringLayer) {
      DrawFocusRing(*ring);
      ring.reset();
    }
    const bool world = item.visual && LookFor(item.visual->look).world;
    painter_.SetWorldOffset(world ? shake.x : 0, world ? shake.y : 0);
    DrawItem(engine, item, hover);
    if (ringed && item.button == ringed) {
      ring = HitBoxOf(item);
      ringLayer = item.layer;
    }
  }
  if (ring) DrawFocusRing(*ring);
  painter_.SetWorldOffset(0, 0);
  TrackHearts(engine.unscaledTime());
  DrawSwipeReveal(engine);
  painter_.Flush();
  text_.EndFrame();
  pieces_.EndFrame();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::DrawItem(const platform::Engine& engine, const SceneItem& item, std::optional<SDL_FPoint> hover) {
  if (item.visual) DrawLook(engine, item, hover);
  if (item.input)
    DrawInput(engine, item);
  else if (item.label)
    DrawLabel(item);
  if (item.countdown) DrawCountdown(engine, item);
}

void SceneRenderer::DrawFocusRing(const HitBox& box) {
  painter_.SetWorldOffset(0, 0);
  // Outside the button, following its rounded corners.
  ui::FocusRing(painter_, box.x, box.y, box.w, box.h, 8);
}

void SceneRenderer::TrackHearts(double now) {
  std::vector<std::pair<const void*, Heart>> shown;
  for (const SceneItem& item : items_) {
    if (!item.visual || item.visual->look != "marker.hp") continue;
    shown.push_back(
        {item.object, {item.position.x, item.position.y, item.visual->width, item.visual->height, item.visual->color}});
  }
  // A marker that went while others stay is a hit point lost; when all go
  // together the screen has changed or the match is over.
  if (shown.empty()) {
    breaking_.clear();
  } else {
    for (const auto& [object, heart] : hearts_) {
      const bool still = std::any_of(shown.begin(), shown.end(), [o = object](const auto& s) { return s.first == o; });
      if (still) continue;
      breaking_.push_back(heart);
      breaking_.back().lostAt = now;
    }
  }
  hearts_ = std::move(shown);
  std::erase_if(breaking_, [now](const Heart& h) { return now - h.lostAt >= kHeartBreakSeconds; });
  for (const Heart& h : breaking_) {
    ui::BreakingHeart(painter_, h.x, h.y, h.w, h.h, h.color, static_cast<float>((now - h.lostAt) / kHeartBreakSeconds));
  }
}

float SceneRenderer::SwipeSlide(const platform::Engine& engine, const SceneItem& item) {
  const double now = engine.unscaledTime();
  if (item.object != sweep_.object || !sweep_.seen) {
    sweep_.object = item.object;
    sweep_.shownAt = now;
  }
  sweep_.seenThisFrame = true;
  sweep_.degrees = item.object->rotationZ;
  sweep_.color = item.visual->color;
  sweep_.revealFrom = -1;
  const double k = (now - sweep_.shownAt) / kSweepSeconds;
  sweep_.covering = k >= 1;
  return -(1 - EaseOut(k)) * kSweepTravel;
}

void SceneRenderer::DrawSwipeReveal(const platform::Engine& engine) {
  const double now = engine.unscaledTime();
  if (!sweep_.seenThisFrame) {
    // The covered screen is gone: uncover the one that replaced it.
    if (sweep_.seen && sweep_.covering) sweep_.revealFrom = now;
    sweep_.object = nullptr;
  }
  sweep_.seen = sweep_.seenThisFrame;
  if (sweep_.revealFrom < 0) return;
  const double k = (now - sweep_.revealFrom) / kSweepSeconds;
  if (k >= 1) {
    sweep_.revealFrom = -1;
    return;
  }
  ui::Swipe(painter_, kLogicalWidth / 2, kLogicalHeight / 2, 1500, 1500, sweep_.color, sweep_.degrees,
            EaseOut(k) * kSweepTravel);
}

void SceneRenderer::DrawLook(const platform::Engine& engine, const SceneItem& item, std::optional<SDL_FPoint> hover) {
  const float slide = item.visual->look == "swipe" ? SwipeSlide(engine, item) : 0.f;
  const LookContext c{painter_, text_, pieces_, backdrops_, engine, item, *item.visual, hover, engine.unscaledTime(),
                      slide};
  LookFor(item.visual->look).draw(c);
}

void SceneRenderer::DrawCountdown(const platform::Engine& engine, const SceneItem& item) {
  const int stage = StageOf(*item.animator);
  const double now = engine.unscaledTime();
  if (item.object != clockObject_ || stage != clockStage_) {
    clockObject_ = item.object;
    clockStage_ = stage;
    clockChangedAt_ = now;
  }
  const float since = static_cast<float>(now - clockChangedAt_);
  // A paused match freezes the clock, not the display's pop.
  ui::Countdown(painter_, text_, item.position.x, item.position.y, stage, since);
}

TextRenderer::Style LabelStyle(const platform::TextLabel& l) {
  TextRenderer::Style s;
  s.size = l.fontSize;
  s.face = l.fontSize >= 56 ? TextRenderer::Face::kSerifBold : TextRenderer::Face::kSansBold;
  s.color = Sdl(l.color);
  s.align = AlignOf(l.align);
  s.wrapWidth = l.wrapWidth;
  s.fitWidth = l.fitWidth;
  // A dark rim would smear dark letters (on the boards' light rows).
  s.shadow = RelativeLuminance(s.color) > 0.2f;
  return s;
}

void SceneRenderer::DrawLabel(const SceneItem& item) {
  const platform::TextLabel& l = *item.label;
  if (!l.enabled || l.text.empty()) return;
  text_.Draw(painter_, l.text, item.position.x, item.position.y, LabelStyle(l));
}

void SceneRenderer::DrawInput(const platform::Engine& engine, const SceneItem& item) {
  const platform::TextInput& in = *item.input;
  const HitBox box = HitBoxOf(item);
  if (!item.visual) ui::TextField(painter_, box.x, box.y, box.w, box.h, in.focused);
  TextRenderer::Style s;
  s.size = item.label ? item.label->fontSize : std::min(34.f, box.h * 0.5f);
  s.shadow = false;
  s.align = TextRenderer::Align::kLeft;
  const bool empty = in.text.empty();
  s.color = empty ? Rgba(140, 130, 120) : Rgba(34, 28, 30);
  s.face = empty ? TextRenderer::Face::kSans : TextRenderer::Face::kSansBold;
  const std::string& shown = empty ? in.placeholder : in.text;
  const float left = box.x - box.w / 2 + 18;
  float caretX = left;
  if (!shown.empty()) {
    text_.Draw(painter_, shown, left, box.y, s);
    if (!empty) caretX = left + text_.Measure(painter_, shown, s).x;
  }
  if (in.focused && std::fmod(engine.unscaledTime(), 1.0) < 0.55) {
    painter_.Rect(caretX + 2, box.y - s.size * 0.55f, 3, s.size * 1.1f, Rgba(190, 30, 36));
  }
}

}  // namespace client
