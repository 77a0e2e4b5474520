// Parsing, checking and playing automation scripts.
//
// [SECTION] Parsing   [SECTION] Targets   [SECTION] Playing   [SECTION] Dumps
#include "app/script_driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/backend.h"
#include "platform/core/number_text.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_dump.h"
#include "platform/ui/ui_system.h"

namespace app {

// [SECTION] Parsing ----------------------------------------------------------------------------

namespace {

// Carriage returns are stripped only from the end, so a script saved with CRLF line ends parses
// like one with LF. The result is a view into the caller's text and lives no longer than it does.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Splits on runs of blanks and returns views into `s`, not copies. The drag command relies on
// that: it subtracts data pointers to find where a token sits in its argument.
std::vector<std::string_view> Tokens(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    // With trailing blanks, `i` reaches the end and `j` equals it; this test keeps an empty last
    // token out.
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// The finite check matters to callers that test a range afterwards: NaN compares false with both
// bounds, so it would slip through `< 0 || > max`.
bool ParseDouble(std::string_view s, double* out) {
  return engine::ParseDecimal(s, out) && std::isfinite(*out);
}

// "X,Y" in canvas units.
bool ParsePoint(std::string_view s, engine::Vec2* out) {
  const std::size_t comma = s.find(',');
  if (comma == std::string_view::npos) return false;
  double x = 0;
  double y = 0;
  // `*out` is written only after both halves have parsed, so a failed attempt leaves the caller's
  // point as it was. ParseTarget can therefore try a point first and fall back to a path.
  if (!ParseDouble(s.substr(0, comma), &x) || !ParseDouble(s.substr(comma + 1), &y)) return false;
  *out = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

// Only `s` is folded to lower case, so `suffix` must be passed in lower case already. ASCII
// letters only; "Shot.PNG" matches ".png".
bool EndsWithIgnoringCase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  s = s.substr(s.size() - suffix.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char a = (s[i] >= 'A' && s[i] <= 'Z') ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
    if (a != suffix[i]) return false;
  }
  return true;
}

// PATH, text:STRING or text:STRING#N; with `allowPoint`, also X,Y.
bool ParseTarget(std::string_view s, bool allowPoint, ScriptTarget* out, std::string* why) {
  // On failure `why` holds only the end of a sentence; ParseScript puts the command word in front,
  // giving for example "tap needs a target".
  if (s.empty()) {
    *why = "needs a target";
    return false;
  }
  if (s.rfind("text:", 0) == 0) {
    std::string_view label = s.substr(5);
    out->kind = ScriptTarget::Kind::Text;
    out->nth = 1;
    // A trailing "#N" picks the N-th label; a label that itself ends in "#digits" is written
    // with its own "#1" after it.
    const std::size_t hash = label.rfind('#');
    // "text:Play#2" gives label "Play" and nth 2; "text:Item #3#1" gives "Item #3" and nth 1,
    // since only the last '#' counts. A '#' with nothing or a non-digit after it stays part of the
    // label.
    if (hash != std::string_view::npos && hash + 1 < label.size()) {
      const std::string_view digits = label.substr(hash + 1);
      if (digits.find_first_not_of("0123456789") == std::string_view::npos) {
        int n = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // Since the characters are known to be digits, this catches "#0" and numbers too large for
        // an int, which from_chars reports as out of range.
        if (ec != std::errc() || end != digits.data() + digits.size() || n < 1) {
          *why = "the label number after '#' must be 1 or more";
          return false;
        }
        out->nth = n;
        label = label.substr(0, hash);
      }
    }
    // Tested after the number is cut off, so that "text:#5", which leaves no label, is refused
    // too.
    if (label.empty()) {
      *why = "text: needs the label's text";
      return false;
    }
    out->text = std::string(label);
    return true;
  }
  // The prefix test comes first and the path last, because a path is whatever matched neither
  // other form. Where points are not allowed, as for a tap, "10,20" is taken as an object path.
  if (allowPoint && ParsePoint(s, &out->point)) {
    out->kind = ScriptTarget::Kind::Point;
    return true;
  }
  out->kind = ScriptTarget::Kind::Path;
  out->text = std::string(s);
  return true;
}

std::string Where(std::string_view name, int line, std::string_view source) {
  std::string w = "script ";
  if (!name.empty()) w += std::string(name) + " ";
  w += "line " + std::to_string(line) + " (" + std::string(source) + ")";
  return w;
}

}  // namespace

// Errors are gathered over the whole text rather than stopping at the first, so one run reports
// every bad line. `error` may be null; the result is then just empty.
std::optional<Script> ParseScript(std::string_view text, std::string_view name,
                                  std::string* error) {
  Script script;
  script.name = std::string(name);
  std::string errors;
  int lineNo = 0;
  std::size_t pos = 0;
  // The `<=` lets the text after the last newline count as a line, even when empty; setting `pos`
  // to size + 1 is what ends the loop. An empty text thus yields a script with no commands, not an
  // error.
  while (pos <= text.size()) {
    const std::size_t nl = text.find('\n', pos);
    const std::string_view raw =
        text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    // Counted before blank and '#' lines are skipped, so that messages match the line numbers an
    // editor shows.
    ++lineNo;
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;

    const std::size_t sp = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, sp);
    // Everything after the command word stays in one piece with its inner blanks, because paths,
    // labels and typed text may contain spaces.
    const std::string_view arg = sp == std::string_view::npos ? "" : Trim(line.substr(sp));
    ScriptCommand c;
    c.line = lineNo;
    c.source = std::string(line);
    std::string why;

    if (word == "tap") {
      c.kind = ScriptCommand::Kind::Tap;
      if (!ParseTarget(arg, false, &c.target, &why)) why = "tap " + why;
    } else if (word == "wait") {
      c.kind = ScriptCommand::Kind::Wait;
      if (!ParseDouble(arg, &c.seconds) || c.seconds < 0 || c.seconds > kMaxWaitSeconds) {
        why = "wait needs a number of seconds from 0 to " +
              std::to_string(static_cast<int>(kMaxWaitSeconds));
      }
    } else if (word == "type") {
      c.kind = ScriptCommand::Kind::Type;
      c.text = std::string(arg);
      if (arg.empty()) why = "type needs the text to type";
    } else if (word == "drag") {
      c.kind = ScriptCommand::Kind::Drag;
      // The start may be a path with spaces in it; the end point and the duration are the last
      // two words.
      const auto tokens = Tokens(arg);
      if (tokens.size() < 3) {
        why = "drag needs a start (PATH or X,Y), an end X,Y and a duration in seconds";
      } else {
        const std::string_view secs = tokens.back();
        const std::string_view to = tokens[tokens.size() - 2];
        // For "Root/My Panel 10,20 0.5" the end point starts at offset 14, so the start is the
        // first 14 characters, trimmed to "Root/My Panel". `to` must still point into `arg`'s
        // buffer for the subtraction to be valid.
        const std::string_view from =
            Trim(arg.substr(0, static_cast<std::size_t>(to.data() - arg.data())));
        if (!ParsePoint(to, &c.to)) {
          why = "drag needs its end as X,Y in canvas units, not \"" + std::string(to) + "\"";
        } else if (!ParseDouble(secs, &c.seconds) || c.seconds < 0) {
          why = "drag needs a duration in seconds (0 or more), not \"" + std::string(secs) + "\"";
        } else if (!ParseTarget(from, true, &c.target, &why)) {
          why = "drag " + why;
        }
      }
    } else if (word == "key") {
      c.kind = ScriptCommand::Kind::Key;
      c.text = std::string(arg);
      if (arg.empty() || Tokens(arg).size() != 1) why = "key needs one key name";
    } else if (word == "background" || word == "foreground") {
      c.kind =
          word == "background" ? ScriptCommand::Kind::Background : ScriptCommand::Kind::Foreground;
      if (!arg.empty()) why = std::string(word) + " takes nothing after it";
    } else if (word == "screenshot") {
      c.kind = ScriptCommand::Kind::Screenshot;
      c.text = std::string(arg);
      if (!EndsWithIgnoringCase(arg, ".png")) why = "screenshot needs a file name ending in .png";
    } else if (word == "dump") {
      c.kind = ScriptCommand::Kind::Dump;
      c.text = std::string(arg);
      if (!EndsWithIgnoringCase(arg, ".json")) why = "dump needs a file name ending in .json";
    } else if (word == "quit") {
      c.kind = ScriptCommand::Kind::Quit;
      if (!arg.empty()) why = "quit takes nothing after it";
    } else {
      why = "unknown command \"" + std::string(word) + "\"";
    }

    if (!why.empty()) {
      if (!errors.empty()) errors += "\n";
      errors += Where(name, lineNo, line) + ": " + why;
      continue;
    }
    script.commands.push_back(std::move(c));
  }
  // One bad line discards the whole script, so a run never plays just the lines that happened to
  // parse.
  if (!errors.empty()) {
    if (error) *error = errors;
    return std::nullopt;
  }
  return script;
}

// The file's path becomes the script's name, which is how later messages, including failures
// during play, come to name the file.
std::optional<Script> LoadScript(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read the script " + file.string();
    return std::nullopt;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return ParseScript(buffer.str(), file.string(), error);
}

bool CheckScriptForBackend(const Script& script, const engine::Backend& backend,
                           std::string* error) {
  std::string errors;
  for (const ScriptCommand& c : script.commands) {
    if (c.kind == ScriptCommand::Kind::Screenshot && !backend.canScreenshot()) {
      if (!errors.empty()) errors += "\n";
      errors += Where(script.name, c.line, c.source) + ": the " + backend.name() +
                " backend draws nothing, so it takes no screenshots (use --offscreen or a window)";
    }
  }
  if (errors.empty()) return true;
  if (error) *error = errors;
  return false;
}

// [SECTION] Targets ----------------------------------------------------------------------------

std::optional<engine::Vec2> ScriptDriver::Resolve(const ScriptTarget& target,
                                                  std::string* reason) const {
  // A point is returned as given, with no check that anything lies there. The other kinds write to
  // `reason` unguarded on failure, so it must not be null for them.
  if (target.kind == ScriptTarget::Kind::Point) return target.point;
  const engine::UISystem* ui = &engine_.ui();
  if (target.kind == ScriptTarget::Kind::Text) {
    const engine::Object* label = ui->FindVisibleText(target.text, target.nth);
    if (!label) {
      *reason = target.nth > 1 ? "fewer than " + std::to_string(target.nth) +
                                     " visible labels read \"" + target.text + "\""
                               : "no visible label reads \"" + target.text + "\"";
      return std::nullopt;
    }
    // The centre is worked out from the layout at the moment of the call. Begin calls this once
    // per gesture, so a target that moves during a drag is not followed.
    return ui->CanvasRect(*label).center();
  }
  const engine::Object* o = engine_.scene().Find(target.text);
  if (!o) {
    *reason = "no object at path \"" + target.text + "\"";
    return std::nullopt;
  }
  if (!o->isUI()) {
    *reason = "\"" + target.text + "\" is not a UI object, so it has no place on the screen";
    return std::nullopt;
  }
  if (!ui->IsVisible(*o)) {
    *reason = "\"" + target.text + "\" is not visible";
    return std::nullopt;
  }
  return ui->CanvasRect(*o).center();
}

// [SECTION] Playing ----------------------------------------------------------------------------

ScriptDriver::ScriptDriver(Script script, engine::Engine& engine, engine::Backend& backend)
    : script_(std::move(script)), engine_(engine), backend_(backend) {}

// Always returns false so that Begin can write `return Fail(...)`. The Failed status is final:
// Step returns it at once from then on.
bool ScriptDriver::Fail(const ScriptCommand& c, const std::string& message) {
  error_ = Where(script_.name, c.line, c.source) + ": " + message;
  status_ = Status::Failed;
  return false;
}

// Only differences between two readings mean anything. Adding the background seconds lets a wait
// begun in the background, or one that spans it, still come to an end.
double ScriptDriver::WaitClock() const {
  return engine_.scene().time.time + engine_.backgroundSeconds();
}

// Gestures and waits are only started here and then need frames; the other commands do all their
// work in this call. True means begun, which for those is also finished.
bool ScriptDriver::Begin(const ScriptCommand& c) {
  std::string reason;
  const bool input = c.kind == ScriptCommand::Kind::Tap || c.kind == ScriptCommand::Kind::Drag ||
                     c.kind == ScriptCommand::Kind::Type || c.kind == ScriptCommand::Kind::Key;
  // Refused before the target is looked up, so the message names the real cause rather than a
  // missing or hidden object.
  if (input && engine_.inBackground()) {
    return Fail(c, "the game is in the background, where it takes no input (foreground first)");
  }
  switch (c.kind) {
    case ScriptCommand::Kind::Tap: {
      const auto p = Resolve(c.target, &reason);
      if (!p) return Fail(c, reason);
      synthetic_.Tap(*p);
      return true;
    }
    case ScriptCommand::Kind::Drag: {
      const auto p = Resolve(c.target, &reason);
      if (!p) return Fail(c, reason);
      synthetic_.Drag(*p, c.to, static_cast<float>(c.seconds));
      return true;
    }
    case ScriptCommand::Kind::Type:
      synthetic_.Type(c.text);
      return true;
    case ScriptCommand::Kind::Key:
      synthetic_.Key(c.text);
      return true;
    case ScriptCommand::Kind::Wait:
      waitStart_ = WaitClock();
      // A second reading that ignores the time scale, used by InProgress to notice that game time
      // has stalled.
      waitRealStart_ = engine_.scene().time.unscaledTime + engine_.backgroundSeconds();
      return true;
    case ScriptCommand::Kind::Background:
      engine_.EnterBackground();
      return true;
    case ScriptCommand::Kind::Foreground:
      engine_.EnterForeground();
      return true;
    case ScriptCommand::Kind::Screenshot:
      if (!backend_.Screenshot(c.text, &reason)) return Fail(c, reason);
      return true;
    case ScriptCommand::Kind::Dump:
      if (!WriteDump(engine_, c.text, &reason)) return Fail(c, reason);
      return true;
    case ScriptCommand::Kind::Quit:
      // Returns true although the run is ending, so Step has to look at the status after Begin and
      // not just at the result.
      status_ = Status::Quit;
      return true;
  }
  return true;
}

// True while the command still needs frames.
bool ScriptDriver::InProgress(const ScriptCommand& c) {
  switch (c.kind) {
    case ScriptCommand::Kind::Tap:
    case ScriptCommand::Kind::Drag:
    case ScriptCommand::Kind::Type:
    case ScriptCommand::Kind::Key:
      // The gesture's last frame has been applied and run.
      return !synthetic_.idle();
    // The small tolerance keeps rounding in the summed frame times from costing an extra frame.
    // The give-up limit is 100 times the wait plus 60 seconds of real time: `wait 2` fails after
    // more than 260, while at a time scale of 0.01 it would be done after 200. Backends without a
    // fixed step have no such limit.
    case ScriptCommand::Kind::Wait: {
      const engine::Time& t = engine_.scene().time;
      if (WaitClock() + 1e-9 >= waitStart_ + c.seconds) return false;
      // With game time stopped a fixed-step run would never get there; give up, loudly, once
      // far more real time has passed than the wait could need at any sensible time scale.
      if (backend_.fixedStep() && t.unscaledTime + engine_.backgroundSeconds() - waitRealStart_ >
                                      100.0 * c.seconds + 60.0) {
        char scale[32];
        std::snprintf(scale, sizeof scale, "%g", static_cast<double>(t.timeScale));
        Fail(c,
             std::string("game time stopped (time scale ") + scale + ") before the wait was over");
        return false;
      }
      return true;
    }
    case ScriptCommand::Kind::Screenshot:
    case ScriptCommand::Kind::Dump:
    case ScriptCommand::Kind::Quit:
    case ScriptCommand::Kind::Background:
    case ScriptCommand::Kind::Foreground:
      return false;
  }
  return false;
}

// Call it once before each frame, with that frame's length. Commands that need no frames run one
// after another in a single call, until one is still busy; its input is then fed to the coming
// frame. In "tap, dump, quit" the dump waits until the gesture is idle at the start of a later
// Step, so it sees the scene after the tap's last frame.
ScriptDriver::Status ScriptDriver::Step(float frameSeconds) {
  if (status_ != Status::Running) return status_;
  while (next_ < script_.commands.size()) {
    const ScriptCommand& c = script_.commands[next_];
    if (!begun_) {
      if (!Begin(c)) return status_;
      // `next_` is left on the quit command, so current() still names it after the run has ended.
      if (status_ == Status::Quit) return status_;
      begun_ = true;
    }
    const bool busy = InProgress(c);
    // InProgress returns false both when a command is done and when a wait gives up. Without this
    // check a failed wait would be passed over and the next command begun.
    if (status_ == Status::Failed) return status_;
    if (busy) break;
    ++next_;
    begun_ = false;
  }
  if (next_ >= script_.commands.size() && synthetic_.idle()) {
    status_ = Status::Finished;
    return status_;
  }
  synthetic_.Apply(engine_.input(), frameSeconds);
  return status_;
}

const ScriptCommand* ScriptDriver::current() const {
  if (script_.commands.empty()) return nullptr;
  // After the last command `next_` equals the size, so it is clamped: with three commands, 3
  // becomes index 2. The pointer refers into the driver's own script and is valid only as long as
  // the driver.
  return &script_.commands[std::min(next_, script_.commands.size() - 1)];
}

// [SECTION] Dumps ------------------------------------------------------------------------------

bool WriteDump(engine::Engine& engine, const std::filesystem::path& file, std::string* error) {
  // The text is built before the file is opened, so an exception while dumping the tree leaves an
  // existing file untouched.
  const std::string text = engine::DumpTree(engine.scene()).dump(2) + "\n";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out << text;
  // Flushing brings out write errors, such as a full disk, while the stream can still be tested;
  // left to the destructor, they would go unreported.
  if (out) out.flush();
  if (!out) {
    if (error) *error = "cannot write the dump " + file.string();
    return false;
  }
  return true;
}

}  // namespace app
