/*
 * Deactivates the display canvas and both sides' character slots in one call, for the code that
 * leaves a match.
 */
#include "duel/match_cast.h"

#include "core/screen_transition.h"

namespace duel {

void MatchCast::HideMatch() const {
  core::SetActiveAll({canvas.get(), oneHitori.get(), oneIbara.get(), oneMai.get(), oneNagatomo.get(), oneDummy.get(),
                      twoHitori.get(), twoIbara.get(), twoMai.get(), twoNagatomo.get(), twoDummy.get()},
                     false);
}

}  // namespace duel
