// Reading and checking the command line.
#include "app/options.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "platform/services/desktop_system.h"

namespace app {

namespace {

// Turns the argument list into an Options, or into nothing and one message. ParseOptions walks the
// arguments once, splits --name=value, and lets each option's branch take and check its own
// values; what concerns two options together is checked after the walk. Paths are stored as given,
// without looking at the disk. UsageText lists the same options by hand, so a new option has to be
// added in both. DefaultDataDir stands apart: the program asks it for a directory when the options
// name none.
bool ParseUint64(std::string_view text, std::uint64_t* out) {
  if (text.empty()) return false;
  // from_chars takes digits only: no sign and no leading blank. It stops at the first other
  // character, so the end is compared too: "12x" reads 12 and is still refused.
  // 18446744073709551616 is one too large and comes back as an error instead of wrapping round.
  // After a refusal *out may have been written, so it counts only when the answer is true.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && end == text.data() + text.size();
}

// "WxH" with both sides whole numbers of pixels from 1 to 16384.
bool ParseWindowSize(std::string_view text, int* w, int* h) {
  // The first x splits the text: "540x960" gives 540 and 960. In "540x960x2" the second part is
  // "960x2", and in "x960" the first part is empty; ParseUint64 refuses both.
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  if (!ParseUint64(text.substr(0, x), &a) || !ParseUint64(text.substr(x + 1), &b)) return false;
  // Checked while still 64 bits wide, so the casts to int below cannot lose anything. The outputs
  // stay untouched unless both sides are good.
  if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
  *w = static_cast<int>(a);
  *h = static_cast<int>(b);
  return true;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
  Options o;
  bool sawHeadless = false;
  bool sawOffscreen = false;
  auto fail = [&](std::string message) -> std::optional<Options> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // rfind at position 0 tests for the prefix. Only names with two dashes are split, so "-h=1"
    // stays whole and ends as an unknown option.
    if (name.rfind("--", 0) == 0) {
      // The first '=' splits, so a value may hold more of them: "--script=a=b.txt" gives the name
      // --script and the value a=b.txt. The branches and messages below then see the bare name.
      const std::size_t eq = name.find('=');
      if (eq != std::string::npos) {
        inlineValue = name.substr(eq + 1);
        name.resize(eq);
      }
    }
    // The value of an option that needs one: "--opt=value" or the next argument.
    auto value = [&](std::string* out) -> bool {
      // An inline value leaves i alone. It may be empty, as in "--seed=", which is why the
      // branches test the text themselves.
      if (inlineValue) {
        *out = *inlineValue;
        return true;
      }
      // Otherwise the next argument is used up, whatever it begins with, and i moves onto it so
      // that the loop does not read it again as an option.
      if (i + 1 >= args.size()) return false;
      *out = args[++i];
      return true;
    };
    auto missing = [&]() { return fail("option " + name + " needs a value"); };
    auto noValueAllowed = [&]() { return fail("option " + name + " takes no value"); };

    std::string v;
    // Help does not end the walk: a bad argument after it still makes the whole command line fail.
    if (name == "--help" || name == "-h") {
      if (inlineValue) return noValueAllowed();
      o.help = true;
    } else if (name == "--headless") {
      if (inlineValue) return noValueAllowed();
      // The backend field keeps only the last choice, so two flags remember whether both options
      // were seen.
      sawHeadless = true;
      o.backend = BackendChoice::Headless;
    } else if (name == "--offscreen") {
      if (inlineValue) return noValueAllowed();
      sawOffscreen = true;
      o.backend = BackendChoice::Offscreen;
    } else if (name == "--verbose") {
      if (inlineValue) return noValueAllowed();
      o.verbose = true;
    } else if (name == "--data-dir") {
      if (!value(&v)) return missing();
      // In Options an empty path means that the option was not given, so an empty text is refused
      // here instead of quietly choosing the default. The script and frame log branches do the
      // same.
      if (v.empty()) return fail("option --data-dir needs a directory, not an empty text");
      o.dataDir = v;
    } else if (name == "--seed") {
      if (!value(&v)) return missing();
      std::uint64_t seed = 0;
      // "-1" fails here, since no sign is accepted. 0 is a seed like any other, because the
      // optional itself tells whether one was given.
      if (!ParseUint64(v, &seed)) {
        return fail("option --seed needs a whole number from 0 to 18446744073709551615, not \"" +
                    v + "\"");
      }
      o.seed = seed;
    } else if (name == "--now") {
      if (!value(&v)) return missing();
      const auto when = engine::LocalDateTime::ParseIso8601(v);
      if (!when) {
        return fail("option --now needs a local date and time like 2026-12-23T05:19:28, not \"" +
                    v + "\"");
      }
      o.now = *when;
    } else if (name == "--script") {
      if (!value(&v)) return missing();
      if (v.empty()) return fail("option --script needs a file, not an empty text");
      o.script = v;
    } else if (name == "--frame-log") {
      if (!value(&v)) return missing();
      if (v.empty()) return fail("option --frame-log needs a file, not an empty text");
      o.frameLog = v;
    } else if (name == "--window") {
      if (!value(&v)) return missing();
      if (!ParseWindowSize(v, &o.windowWidth, &o.windowHeight)) {
        return fail(
            "option --window needs a size WxH in pixels (1 to 16384 each), like 540x960, "
            "not \"" +
            v + "\"");
      }
    } else if (name == "--safe-area") {
      if (!value(&v)) return missing();
      o.safeArea = engine::DesktopSystem::ParseSafeArea(v);
      if (!o.safeArea) {
        return fail(
            "option --safe-area needs X,Y,W,H in window pixels from the lower left (X and Y not "
            "negative, W and H above 0), like 0,0,540,900, not \"" +
            v + "\"");
      }
    } else if (name == "--remote-config") {
      if (!value(&v)) return missing();
      if (v.empty()) return fail("option --remote-config needs a file path or URL");
      o.remoteConfig = v;
    } else if (name == "--export-save" || name == "--import-save") {
      if (!value(&v)) return missing();
      if (v.empty()) return fail("option " + name + " needs a file");
      (name == "--export-save" ? o.exportSave : o.importSave) = v;
    } else if (name == "--odds") {
      if (!value(&v)) return missing();
      if (v.empty()) return fail("option --odds needs a container id, not an empty text");
      o.odds = v;
    } else if (name == "--simulate") {
      // Two values: the container and the number of draws.
      if (!value(&v)) return missing();
      if (v.empty()) return fail("option --simulate needs a container id, not an empty text");
      // value() has left i on the ID, or on the option itself when the ID came inline, so the
      // count is the next argument in both forms. For --simulate gift 1000 starting at index 0,
      // the ID is at 1 and the count at 2.
      if (i + 1 >= args.size()) return fail("option --simulate needs a number of draws after " + v);
      const std::string& count = args[++i];
      std::uint64_t n = 0;
      // The limits are compared only once the whole text was a number. The fields are set after
      // that, so simulate is never set without a count of at least 1.
      if (!ParseUint64(count, &n) || n < 1 || n > kMaxSimulatedDraws) {
        return fail("option --simulate needs a number of draws from 1 to " +
                    std::to_string(kMaxSimulatedDraws) + ", not \"" + count + "\"");
      }
      o.simulate = v;
      o.simulateDraws = n;
    } else if (name == "--check-catalogue") {
      // The directory is optional: taken from "=DIR" or from a next argument that is no option.
      if (inlineValue) {
        o.checkCatalogue = std::filesystem::path(*inlineValue);
      } else if (i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0) {
        // In "--check-catalogue --verbose" the second argument stays an option. A directory whose
        // name begins with a dash can be given after '='.
        o.checkCatalogue = std::filesystem::path(args[++i]);
      } else {
        // A set optional with an empty path asks for the check on the default directory; leaving
        // it unset would mean no check at all. "--check-catalogue=" ends up the same way.
        o.checkCatalogue = std::filesystem::path();
      }
    } else if (name.rfind("-", 0) == 0) {
      return fail("unknown option " + name + " (see --help)");
    } else {
      return fail("unexpected argument \"" + name + "\" (see --help)");
    }
  }

  // A report answers for one container, and RunOddsReport would look at odds alone if both were
  // set.
  if (o.odds && o.simulate) return fail("options --odds and --simulate exclude each other");
  // Tested after the walk, so the order of the two does not matter, and giving one of them twice
  // is accepted.
  if (sawHeadless && sawOffscreen) {
    return fail("options --headless and --offscreen exclude each other: choose one");
  }
  return o;
}

// Returns the raw literal as it stands, line breaks included. A closing parenthesis directly
// followed by a double quote would end it early, so the text must not contain that pair. Its
// numbers are copies: the 540x960 default is set in Options and the 100000000 draws in
// kMaxSimulatedDraws, and a change there does not reach this text.
std::string UsageText() {
  return R"(Usage: tarnhold-cases [options]

Runs the game in a portrait window, or without one for tests and automation.

Options:
  --headless              Run without a window: frames of a fixed 1/60 s, as fast as possible,
                          nothing drawn or heard. Without --script it runs the start-up and one
                          second of frames (60), then exits 0; with a script it exits when the
                          script ends. Ctrl-C ends it cleanly.
  --offscreen             Draw as the window does but without any display (screenshots work).
  --data-dir DIR          Where prefs.sqlite and the services' files live (created if missing).
                          Default: $XDG_DATA_HOME/tarnhold-cases, else
                          ~/.local/share/tarnhold-cases.
  --seed N                Seed of the random source (0 to 18446744073709551615); drawn from the
                          system when absent.
  --now ISO-8601          Start the local clock at this local time (2026-12-23T05:19:28[.mmm]);
                          it then runs on with the frames.
  --script FILE           Run an automation script (commands below).
  --frame-log FILE        Write one line per frame to FILE (tab-separated, first line names
                          the columns): frame number, main-thread CPU ms, wall ms of the
                          frame's work, drawn (1) or skipped as unchanged (0), glyphs
                          rasterised, texture uploads, the screen shown, the script line,
                          and the CPU ms of presenting (drawing) the frame.
  --window WxH            Window size in pixels (default 540x960); the canvas scales to fit.
  --safe-area X,Y,W,H     Pretend the screen has cut-outs: the safe area in window pixels,
                          origin at the lower left (0,0,540,900 leaves a 60-pixel band at the
                          top of a 540x960 window). Full-screen panels keep clear of the rest.
  --remote-config PATH|URL
                          Remote configuration document: a file path or an https:// URL
                          (http:// only for a server on this machine).
  --export-save FILE      Write all progress in the data directory to FILE (JSON) and exit.
  --import-save FILE      Check FILE (written by --export-save) as a save is checked, keep a
                          backup of the current save, put FILE's progress in its place and exit.
  --check-catalogue [DIR] Check the catalogue data in DIR (default: the build's asset
                          directory), print what is wrong and exit (0 when all is well).
  --odds ID               Print the exact odds of one strip cell of container ID as JSON
                          (container; each item's id, grade and probability; each grade's
                          probability) and exit. ID is a case id, a box id, a fragment id,
                          "gift", or case:ID, box:ID, fragment:ID. Exits 2 for an unknown ID.
  --simulate ID N         Draw N strip cells of container ID with the strip's own draw code
                          (seeded by --seed) and print the counts per item and grade in the
                          same JSON shape, then exit. N is 1 to 100000000.
  --verbose               Log debug lines too.
  --help, -h              Show this text and exit.
  An option's value may also be written --option=VALUE.

Script commands, one a line (blank lines and lines starting with # are ignored):
  tap PATH                Press at the centre of PATH in one frame, release in the next.
  wait SECONDS            Let SECONDS (at most 3600) of game time pass (headless: at once, in
                          1/60 s frames).
  type TEXT               Type TEXT into the focused text input.
  drag PATH|X,Y X,Y SECONDS
                          Press at the start, move to X,Y over SECONDS, release there.
  key NAME                Press a named key: Escape is the back key (it does what a tap on
                          the screen's own back or close control does), Backspace and Return
                          edit the focused text input.
  background              Send the game to the background, as a phone's home button or a
                          minimised window does: progress is saved at once, sound pauses,
                          nothing is drawn and the scene (spins, advert countdowns) stands
                          still while the wall clock (the timed gift, the daily reward) runs
                          on. A wait then counts the wall clock's time; taps, drags, typing
                          and keys fail.
  foreground              Bring the game back: everything goes on where it was, and a gift
                          that came due meanwhile arrives.
  screenshot FILE.png     Save the last drawn frame (window or --offscreen only).
  dump FILE.json          Write the UI tree: names, paths, visibility, components, label texts,
                          buttons' interactable state and screen rects.
  quit                    End the run (exit 0).
  PATH is a '/'-separated object path from the screen root ("Canvas/Shop/Buy"), or text:STRING,
  the first visible label whose text without rich-text tags is STRING (text:STRING#N for the
  N-th). What receives a tap is decided by hit-testing, as for a finger. X,Y are canvas units of
  the 1080 x 1920 screen, origin at the bottom left, so y counts up from the bottom as in the
  rects of a dump; the pixel rows of a screenshot count down from the top, as in any picture
  (canvas y = 1920 - row x 1920 / picture height). Files are relative to the working directory.
  The script starts after the first frame. When it ends without quit, a headless run exits 0 and
  a window keeps running.

Exit codes: 0 done, 1 failure (script error, backend or display not available, catalogue not
readable), 2 bad command line or unknown container for --odds/--simulate.
)";
}

// Tries XDG_DATA_HOME, then HOME, and only builds a path; creating the directory is left to the
// caller. With XDG_DATA_HOME=data and HOME=/home/player the first is relative, so the result is
// /home/player/.local/share/tarnhold-cases.
std::optional<std::filesystem::path> DefaultDataDir(
    const std::function<const char*(const char*)>& getenv) {
  auto env = [&](const char* name) -> std::string {
    // An empty std::function, the default, falls back to the process environment. An unset
    // variable becomes an empty text, so unset and empty are treated alike from here on.
    const char* v = getenv ? getenv(name) : std::getenv(name);
    return v ? std::string(v) : std::string();
  };
  // Relative values are ignored, as the base directory convention asks.
  const std::filesystem::path xdg = env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.is_absolute()) return xdg / "tarnhold-cases";
  const std::filesystem::path home = env("HOME");
  if (!home.empty() && home.is_absolute()) return home / ".local" / "share" / "tarnhold-cases";
  return std::nullopt;
}

}  // namespace app
