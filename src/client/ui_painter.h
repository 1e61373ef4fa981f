#pragma once

#include <string>

#include "client/painter.h"
#include "client/text_renderer.h"
#include "platform/engine/math.h"

// The screen furniture: panels, buttons, markers, overlays and the round
// clock's display. Each takes the object's centre and logical size.
namespace client::ui {

// The colour a look uses: the scene's colour when it set one, else the look's own.
SDL_Color Chosen(platform::Color sceneColor, SDL_Color own);

void Panel(Painter& p, float x, float y, float w, float h, platform::Color color);
void Bar(Painter& p, float x, float y, float w, float h, platform::Color color);
struct ButtonState {
  bool pressed = false;
  bool hover = false;
  bool interactable = true;
  bool locked = false;
};
void Button(Painter& p, float x, float y, float w, float h, platform::Color color, const ButtonState& state);
// The corner radius of a w x h button, which a ring around it follows.
float ButtonCornerRadius(float w, float h);
// A ring `gap` outside a rounded w x h button centred at (x, y), light on
// dark so that it reads on pale walls and night skies alike.
void FocusRing(Painter& p, float x, float y, float w, float h, float gap);
// A choice of a bar (taunt or attack height): lit when it is the current one;
// `height` 0-2 (high, mid, low) adds a small gauge, -1 none.
void Toggle(Painter& p, float x, float y, float w, float h, platform::Color color, const ButtonState& state, bool on,
            int height);
void Popup(Painter& p, float x, float y, float w, float h, platform::Color color);
// A leaderboard row's strip; the player's own row (`own`) has a gold rim.
void Row(Painter& p, float x, float y, float w, float h, platform::Color color, bool own = false);
void Loading(Painter& p, float x, float y, float w, float h, double clock);
void HitPointMarker(Painter& p, float x, float y, float w, float h, platform::Color color, double clock);
// A hit point just lost: the heart splits and its halves fall apart and
// fade; `k` runs 0-1 over the break.
void BreakingHeart(Painter& p, float x, float y, float w, float h, platform::Color color, float k);
void Tell(Painter& p, float x, float y, float w, float h, platform::Color color, double clock);
// The screen-transition overlay, turned by `degrees` and slid `slide` along
// its own turned vertical (0: centred, covering the screen).
void Swipe(Painter& p, float x, float y, float w, float h, platform::Color color, float degrees, float slide = 0);
// A pulsing frame round the control the player is asked to press.
void Hint(Painter& p, float x, float y, float w, float h, platform::Color color, double clock);
void AdInterstitial(Painter& p, TextRenderer& text, float x, float y, float w, float h);
void AdBanner(Painter& p, TextRenderer& text, float x, float y, float w, float h);
void TextField(Painter& p, float x, float y, float w, float h, bool focused);
void Unknown(Painter& p, float x, float y, float w, float h, platform::Color color);

// The round clock's display: `stage` 5..1 for the numbers, 0 for the strike
// signal, -1 for the lead-in; `sinceChange` seconds since the stage changed.
void Countdown(Painter& p, TextRenderer& text, float x, float y, int stage, float sinceChange);

}  // namespace client::ui
