#pragma once

namespace scenes {

// The length of the three map music layers and of the boss track, in
// seconds; the client synthesises them to these lengths.
inline constexpr float kMapMusicSeconds = 19.2f;
inline constexpr float kBossMusicSeconds = 16.0f;

// How many maps the quest scene holds.
int QuestMapCount();

}  // namespace scenes
