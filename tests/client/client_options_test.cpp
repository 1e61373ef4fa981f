/*
 * Tests four separate parts of the client: the command line parser, the default key shortcuts, the
 * filter on addresses meant for the browser, and the PNG writer with its reader. The rejected
 * options, the shortcuts and the addresses are tables with one input a row, so a new case is a new
 * row. The parts share no state.
 */
#include "client/client_options.h"

#include <gtest/gtest.h>

#include "client/key_bindings.h"
#include "client/png_writer.h"
#include "client/url_opener.h"
#include "support/script_runner.h"

namespace {

using Mode = client::ClientOptions::Mode;

TEST(ClientOptionsTest, ParsesTheModesAndValues) {
  client::ClientOptions o;
  std::string error;
  // --fullscreen stands before another option, which shows that it takes no value and leaves
  // --renderer to be parsed.
  ASSERT_TRUE(client::ParseClientOptions({"--data", "/tmp/x", "--seed", "42", "--backend", "http://127.0.0.1:8440",
                                          "--backend-ca", "/tmp/ca.pem", "--fullscreen", "--renderer", "software", "--script"},
                                         o, &error))
      << error;
  EXPECT_EQ(o.renderer, client::ClientOptions::Renderer::kSoftware);
  EXPECT_EQ(o.mode, Mode::kScript);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.backendUrl, "http://127.0.0.1:8440");
  EXPECT_EQ(o.backendCa, "/tmp/ca.pem");
  EXPECT_TRUE(o.fullscreen);
  client::ClientOptions plain;
  // An empty command line is valid and gives the defaults.
  ASSERT_TRUE(client::ParseClientOptions({}, plain, &error));
  EXPECT_EQ(plain.mode, Mode::kWindow);
  EXPECT_FALSE(plain.dataDir.has_value());
  EXPECT_EQ(plain.renderer, client::ClientOptions::Renderer::kAuto);
}

TEST(ClientOptionsTest, RejectsWhatItCannotUse) {
  // The rows cover a missing value, an empty one, a seed that is negative or has trailing letters,
  // an unknown option, an unknown renderer, and two modes at once.
  const std::vector<std::vector<std::string>> bad = {
      {"--seed"},     {"--seed", "12x"}, {"--seed", "-1"},       {"--data"},
      {"--data", ""}, {"--backend-ca"}, {"--backend-ca", ""}, {"--bogus"},       {"--renderer", "fast"}, {"--headless", "--script"}};
  for (const auto& args : bad) {
    client::ClientOptions o;
    std::string error;
    EXPECT_FALSE(client::ParseClientOptions(args, o, &error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(KeyBindingsTest, ShortcutsPressTheArenaButtons) {
  const std::pair<SDL_Keycode, const char*> cases[] = {
      {SDLK_q, "highTauntToggle"},  {SDLK_a, "midTauntToggle"},     {SDLK_z, "lowTauntToggle"},
      {SDLK_e, "highAttackToggle"}, {SDLK_UP, "highAttackToggle"},  {SDLK_d, "midAttackToggle"},
      {SDLK_c, "lowAttackToggle"},  {SDLK_DOWN, "lowAttackToggle"}, {SDLK_ESCAPE, "pauseButton"},
      {SDLK_RETURN, "playButton"},  {SDLK_SPACE, "nextButton"},
  };
  for (const auto& [key, name] : cases) {
    // An action gives a list of button names, and the row's name need only be among them.
    const auto& names = client::ButtonNamesFor(client::ActionForKey(key, KMOD_NONE));
    EXPECT_NE(std::find(names.begin(), names.end(), std::string_view(name)), names.end()) << SDL_GetKeyName(key);
  }
  // Alt changes what Enter does: alone it presses playButton, as the table above shows.
  EXPECT_EQ(client::ActionForKey(SDLK_RETURN, KMOD_LALT), client::KeyAction::kFullscreen);
  EXPECT_EQ(client::ActionForKey(SDLK_F11, KMOD_NONE), client::KeyAction::kFullscreen);
  EXPECT_EQ(client::ActionForKey(SDLK_x, KMOD_NONE), client::KeyAction::kNone);
}

TEST(UrlOpenerTest, OnlyPlainWebAddressesReachTheBrowser) {
  // The scheme must be http or https at the very start, and a space or line break later in the
  // address still rules it out.
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/page?a=1", true},
      {"http://example.org", true},
      {"ftp://example.org", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://a b", false},
      {"https://a\nb", false},
      {"-https://x", false},
      {"", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(client::UrlOpener::Acceptable(url), ok) << url;
}

TEST(PngWriterTest, WritesWhatItReadsBackAndReportsFailures) {
  testing_support::TempDir dir;
  client::Image image;
  image.width = 3;
  image.height = 2;
  // Six different colours at four bytes each make 3 * 2 * 4 = 24 bytes. Unequal sides and distinct
  // pixels let a swapped channel, row or side show up in the comparison.
  image.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255};
  std::string error;
  const std::string path = (dir.path() / "x.png").string();
  ASSERT_TRUE(client::WritePng(path, image, &error)) << error;
  client::Image back;
  ASSERT_TRUE(client::ReadPng(path, back, &error)) << error;
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.rgba, image.rgba);
  // The writer does not create missing directories.
  EXPECT_FALSE(client::WritePng((dir.path() / "no" / "such" / "x.png").string(), image, &error));
  client::Image empty;
  // The path was writable a moment ago, so the refusal comes from the image having no pixels.
  EXPECT_FALSE(client::WritePng(path, empty, &error));
}

}  // namespace
