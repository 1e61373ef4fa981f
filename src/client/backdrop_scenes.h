#pragma once

#include "client/painter.h"

// The arenas' drawings, in a w x h frame with the origin at the top-left.
// "Still" parts are cached by the backdrop painter; "live" parts move.
namespace client::backdrops {

void ArenaStill(Painter& p, float w, float h);
void ArenaLive(Painter& p, float w, float h, double clock);
// A side stand of the crowd arena, nearer than the far stands; `left` picks
// which way it leans.
void ArenaSideStill(Painter& p, float w, float h, bool left);
void DojoStill(Painter& p, float w, float h);
void DojoLive(Painter& p, float w, float h, double clock);
void WoodsStill(Painter& p, float w, float h);
void WoodsLive(Painter& p, float w, float h, double clock);
void DocksStill(Painter& p, float w, float h);
void DocksLive(Painter& p, float w, float h, double clock);
// The menus: a dusk sky over mountains with a blossom branch; the splash
// card: ink and a red sun on paper; the rules: a scroll.
void MenuStill(Painter& p, float w, float h);
void SplashStill(Painter& p, float w, float h);
void RulesStill(Painter& p, float w, float h);
void PetalsLive(Painter& p, float w, float h, double clock);
// Any other backdrop: a deep gradient with a faint brush pattern.
void PlainStill(Painter& p, float w, float h);

// A stable pseudo-random number in [0, 1) for the n-th detail.
float Hash01(int n);

}  // namespace client::backdrops
