/*
 * Turns the program's arguments into an Options value, or into one error message when an argument
 * cannot be used. ParseCommandLine walks the arguments once, left to right, and hands each
 * option's text to the small parsers above it, which accept a text only when the whole of it is
 * valid. Range checks sit with each option, while the check between two options waits until the
 * walk is done. HelpText is a separate fixed text that repeats the same limits and defaults in
 * words.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/utf8.h"

namespace app {

namespace {

// std::stod throws when the text holds no number or one out of range, and the catch turns both
// into false. It also stops quietly at the first character it cannot use, so the count of
// characters used is compared with the length: "1.5s" uses 3 of 4 and is refused. `out` is written
// only on success.
bool ParseDouble(const std::string& text, double* out) {
  try {
    size_t used = 0;
    const double v = std::stod(text, &used);
    // std::stod accepts "nan" and "inf". A NaN must stop here, because the callers' range checks
    // (s < 0, s > max) are both false for it and would let it through.
    if (used != text.size() || !std::isfinite(v)) return false;
    *out = v;
    return true;
  } catch (...) {
    return false;
  }
}

// std::from_chars takes a leading minus but no plus sign or leading space, and reports overflow
// through `ec`. On "12x" it stores 12 and leaves `ptr` short of the end, so `out` may have changed
// even when this returns false; use it only after true.
bool ParseInt(const std::string& text, int* out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, *out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// For an unsigned type std::from_chars refuses a minus sign, so "-1" fails instead of wrapping
// round to a huge seed.
bool ParseU64(const std::string& text, uint64_t* out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, *out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// Bounds that keep a run finite and its numbers meaningful. A frame shorter than a millisecond
// makes a run of a few game seconds take hours; a day of game time is more than any test or
// recording needs.
constexpr double kMinStep = 0.001;
constexpr double kMaxStep = 1.0;
// Caps both --seconds and --ad-latency.
constexpr double kMaxSeconds = 86400.0;
constexpr int kMaxShots = 1000;
// Store keys are names, not documents: they are traced and dumped.
constexpr size_t kMaxKeyBytes = 200;

// The limit counts bytes, not characters, so a key in a script with multi-byte letters reaches it
// with fewer than 200 letters.
bool IsPlainKey(const std::string& key) {
  if (key.empty() || key.size() > kMaxKeyBytes || !engine::IsValidUtf8(key)) return false;
  for (const char ch : key) {
    // The cast matters where char is signed: the bytes of a multi-byte UTF-8 character would be
    // negative there, count as below 0x20 and be refused as control characters.
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) return false;
  }
  return true;
}

}  // namespace

// The limits and defaults here are plain text, not built from the constants or from Options. A
// change to one of those has to be made here too, and in the error messages below.
std::string HelpText() {
  return R"(Usage: scarnfold [options]

Scarnfold, a dinosaur hunt. With no options it opens a window at the splash screen.

  --headless         no window, GPU or sound; fixed frame duration; as fast as the CPU allows
  --offscreen        render as in a window, but without one
  --data-dir DIR     folder of the preference store and screenshots
                     (default: the per-user data folder)
  --pref KEY=INT     store an integer before the first scene (repeatable)
  --scene NAME       first scene (default "Splash"): Splash, Mainmenu, InAppurchase,
                     LevelSelection, Loading, MainScene, or a test scene: PhysicsTest,
                     CreatureTest, GrazerTest, Showcase
  --script FILE      drive the game from a script (- = standard input)
  --trace FILE       write the event trace as JSON lines (- = standard output)
  --seconds S        stop after S seconds of game time (0 to 86400)
  --step S           frame duration with --headless (0.001 to 1; default 1/60)
  --ads MODE         local ad network: online (default), offline, flaky, nofill
  --ad-latency S     seconds until a requested ad has loaded (default 1)
  --seed N           random seed
  --autopilot [careful|reckless]
                     the built-in player plays through the same input as a person. With no
                     script it presses on from any screen to the highest open level and plays
                     level after level (a lost one again) until the last is won or --seconds
                     are up; with a script, the script leads it through the screens. careful
                     (the default) hunts as a good player would; reckless runs straight at the
                     nearest target and attacks, never backing off from anything
  --shots N          with a window or --offscreen: save N screenshots into the data folder
                     (spread over --seconds; with --autopilot, of its hunt)
  --quality Q        graphics quality for this run, over the stored setting: low (for
                     software GL and weak GPUs), medium or high (the default)
  --window WxH       the window's size (also for --offscreen: the pictures' size), e.g.
                     720x1280 for a phone held upright; without it, the size and place the
                     window had when the game last closed
  --fullscreen       fullscreen on the desktop's display for this run (F11 switches)
  --record FILE      write the player's input of this run as a script; replayed with
                     --headless, the same seed and step, it gives the same trace
  --keep-going       a script error does not end the run: the script goes on with its next
                     line, and the run ends with status 2
  --render-stats     with a window or --offscreen, every dump is followed by a render event:
                     the draws, triangles and pixels of the last frame, pass by pass; and a
                     first_frame event tells when the first frame was submitted and finished
  --help             all of this

Exit status: 0 for a normal end, 2 for a usage or script error.
)";
}

// Stops at the first error and returns nothing of what was read before it; `error` is left
// untouched on success. --help does not end the walk, so a bad option after it still fails. When
// --seed or another option with a single value is repeated, the last value stays, whereas --pref
// adds an entry each time.
std::optional<Options> ParseCommandLine(int argc, const char* const* argv, std::string* error) {
  Options o;
  auto fail = [&](const std::string& message) -> std::optional<Options> {
    *error = message;
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Steps `i` past the value so the loop does not read it as an option. It takes the next
    // argument whatever it looks like, which is how "-" reaches --script and --trace.
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--window") {
      int w = 0;
      int h = 0;
      // Catches anything after the height: "720x1280" fills two fields and passes, "720x1280p"
      // fills three and "720" only one, and both of those are refused.
      char extra = 0;
      if (!value(&v) || std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 160 ||
          h < 160 || w > 8192 || h > 8192) {
        return fail("--window needs a size WxH, each side 160 to 8192 (e.g. 1280x720)");
      }
      o.window = std::make_pair(w, h);
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--offscreen") {
      o.offscreen = true;
    } else if (arg == "--autopilot") {
      o.autopilot = true;
      // An optional word: how it plays.
      if (i + 1 < argc && argv[i + 1][0] != '\0' && argv[i + 1][0] != '-') {
        // The word was looked at before being taken: an argument that is empty or starts with a
        // dash stays for the next turn of the loop, so "--autopilot --seed 3" still sets the seed.
        const std::string style = argv[++i];
        if (style == "reckless") {
          o.autopilot_reckless = true;
        } else if (style != "careful") {
          return fail("--autopilot takes careful or reckless, got '" + engine::Shorten(style) +
                      "'");
        }
      }
    } else if (arg == "--data-dir") {
      if (!value(&v) || v.empty()) return fail("--data-dir needs a folder");
      o.data_dir = v;
    } else if (arg == "--pref") {
      if (!value(&v)) return fail("--pref needs KEY=INT");
      const auto eq = v.find('=');
      int n = 0;
      // The missing '=' has to be tested first: npos + 1 wraps to 0, so a bare "7" would otherwise
      // be parsed as its own value. The first '=' splits the text, so a key cannot contain one;
      // "a=b=3" fails because "b=3" is no integer.
      if (eq == std::string::npos || eq == 0 || !ParseInt(v.substr(eq + 1), &n)) {
        return fail("--pref needs KEY=INT, got '" + engine::Shorten(v) + "'");
      }
      if (!IsPlainKey(v.substr(0, eq))) {
        return fail("--pref needs a KEY of at most 200 bytes of printable UTF-8, got '" +
                    engine::Shorten(v.substr(0, eq)) + "'");
      }
      o.prefs.emplace_back(v.substr(0, eq), n);
    } else if (arg == "--scene") {
      if (!value(&v) || v.empty()) return fail("--scene needs a scene name");
      o.scene = v;
    } else if (arg == "--script") {
      if (!value(&v) || v.empty()) return fail("--script needs a file (or -)");
      o.script = v;
    } else if (arg == "--trace") {
      if (!value(&v) || v.empty()) return fail("--trace needs a file (or -)");
      o.trace = v;
    } else if (arg == "--seconds") {
      double s = 0;
      if (!value(&v) || !ParseDouble(v, &s) || s < 0 || s > kMaxSeconds) {
        return fail("--seconds needs a number of seconds from 0 to 86400");
      }
      // Stays empty when the option is absent, which keeps "no limit given" apart from an explicit
      // 0.
      o.seconds = s;
    } else if (arg == "--step") {
      double s = 0;
      if (!value(&v) || !ParseDouble(v, &s) || s < kMinStep || s > kMaxStep) {
        return fail("--step needs a number of seconds from 0.001 to 1");
      }
      o.step = s;
    } else if (arg == "--ads") {
      if (!value(&v)) return fail("--ads needs online, offline, flaky or nofill");
      // The mode is kept as text and matched exactly, case included. A new mode must be added to
      // this test, or it is refused here.
      if (v != "online" && v != "offline" && v != "flaky" && v != "nofill") {
        return fail("--ads needs online, offline, flaky or nofill, got '" + engine::Shorten(v) +
                    "'");
      }
      o.ads = v;
    } else if (arg == "--ad-latency") {
      double s = 0;
      if (!value(&v) || !ParseDouble(v, &s) || s < 0 || s > kMaxSeconds) {
        return fail("--ad-latency needs a number of seconds from 0 to 86400");
      }
      o.ad_latency = s;
    } else if (arg == "--seed") {
      if (!value(&v) || !ParseU64(v, &o.seed)) return fail("--seed needs a whole number >= 0");
    } else if (arg == "--shots") {
      int n = 0;
      if (!value(&v) || !ParseInt(v, &n) || n < 0 || n > kMaxShots) {
        return fail("--shots needs a count from 0 to 1000");
      }
      o.showcase_shots = n;
    } else if (arg == "--quality") {
      if (!value(&v)) return fail("--quality needs low, medium or high");
      // An unknown word gives an empty result, which the next line turns into an error.
      o.quality = engine::ParseQuality(v);
      if (!o.quality) return fail("--quality needs low, medium or high, got '" + v + "'");
    } else if (arg == "--keep-going") {
      o.keep_going = true;
    } else if (arg == "--render-stats") {
      o.render_stats = true;
    } else if (arg == "--record") {
      if (!value(&v) || v.empty()) return fail("--record needs a file");
      o.record = v;
    } else {
      // Options are compared as whole arguments, so "--seed=3" ends up here, as does a stray word
      // that no option took.
      return fail("unknown option '" + engine::Shorten(arg) + "' (see --help)");
    }
  }
  // Checked after the loop so that the order of the two options makes no difference.
  if (o.headless && o.offscreen) return fail("--headless and --offscreen exclude each other");
  return o;
}

}  // namespace app
