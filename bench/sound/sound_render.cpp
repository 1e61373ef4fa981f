// Writes every clip of the sound catalogue to <folder>/<id>.wav (16-bit mono)
// and prints how long each took to synthesise, then the totals.
//   duel_sound_render <folder>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "client/sound/catalogue.h"
#include "client/sound/cue_table.h"

namespace {

// The sizes come from the sample count up front, so the header is written in one pass with no
// seeking back. The integers go out in the host's byte order, and WAV expects little-endian.
void WriteWav(const std::string& path, const sound::Clip& clip) {
  std::ofstream f(path, std::ios::binary);
  const auto u32 = [&f](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&f](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t bytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  f.write("RIFF", 4);
  // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the data. 1000
  // samples give 2000 data bytes and 2036 here.
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(clip.channels));
  u32(static_cast<std::uint32_t>(clip.sampleRate));
  u32(static_cast<std::uint32_t>(clip.sampleRate * clip.channels * 2));
  u16(static_cast<std::uint16_t>(clip.channels * 2));
  u16(16);
  f.write("data", 4);
  u32(bytes);
  for (float s : clip.samples) {
    // Clamped first, because converting a float outside the int16 range is undefined. 1.5 becomes
    // 1.0 and is stored as 32767, while 0.5 is truncated to 16383.
    const float c = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(c * 32767.0f)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  const auto t0 = Clock::now();
  sound::Catalogue cat(sound::Catalogue::Options{48000, 0});
  cat.WaitUntilAllReady();
  const auto t1 = Clock::now();
  std::printf("synthesised everything on one thread in %.1f ms\n", ms(t1 - t0));
  double audio = 0;
  for (const std::string& id : cat.Ids()) {
    const sound::Clip* clip = cat.Find(id);
    // Skipping it also keeps the same audio from being counted twice in the total.
    if (clip->id != id) continue;  // an alias of a named source
    audio += clip->Seconds();
    WriteWav(std::string(argv[1]) + "/" + id + ".wav", *clip);
  }
  std::printf("%.1f s of audio\n", audio);
  // What each clip costs, slowest last.
  for (const sound::Recipe& r : sound::CueTable()) {
    if (r.make == nullptr) continue;
    // Each recipe is run again outside the catalogue, since the timing above gives only the sum.
    const auto s = Clock::now();
    const sound::Canvas c = r.make(48000, r.variant);
    std::printf("%-28s %7.2f ms  %6.2f s\n", r.id.c_str(), ms(Clock::now() - s), c.Seconds());
  }
  return 0;
}
