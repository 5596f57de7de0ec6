/*
 * Turns the command line into one Command value and then runs it. ParseCommandLine binds CLI11
 * options to local structs, lets the library parse and validate, and then builds the options of a
 * headless run, a window run or one subcommand. A usage error or a request for help becomes a
 * plain int in the same variant, which RunCommand hands back as the exit code. Parsing starts no
 * run, so a caller can look at the command before passing it on. Rules between two options are
 * declared to CLI11 where it can express them; the rest are checked by hand after the parse.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/game_files.h"
#include "app/lint.h"
#include "platform/prefs.h"

namespace hangar::app {
namespace {

constexpr int kUsageError = 2;

constexpr const char* kFooter = R"(Without --headless, hangar opens the game window (in builds with SDL2).

A script (--script) holds one command a line; `#` starts a comment; T is seconds
of game time, X and Y world units:
  at T press X Y | at T move X Y | at T release | at T tap X Y
  at T drag X1 Y1 X2 Y2 S        press, move there over S seconds, keep holding
  at T back                      the device back key
  at T dump NAME | at T pref KEY trace an object's state, or a preference
Input due at T goes into the first frame whose game time is T or later; dumps
and preference reads are taken at the end of that frame.

Subcommands:
  hangar prefs [--profile DIR] list | get KEY | set KEY VALUE | reset
  hangar lint [--content DIR]
  hangar sounds [--content DIR] DIR   every sound of the game as a WAV file in DIR
  hangar soak [--content DIR] [--scene N ...] [--seconds T] [--seed S] [--fps N]

Exit codes: 0 done; 1 lint faults, a missing preference, a soak problem, or the
autoplayer got stuck; 2 a usage or content error.)";

// The variables CLI11 writes into while parsing, so a value here is the default for an option that
// was not given. The struct has to outlive the parse, because the options keep references to its
// members.
struct Parsed {
  bool headless = false, online = false, offline = false, autoplay = false, trace = false;
  bool fullScreen = false, mute = false;
  std::vector<int> scenes;
  std::string profile, content = OwnGameFiles().content.string(), script, screenshot;
  uint32_t seed = 1;
  double seconds = 0, at = 0;
  int fps = 60;
  // These tell "not given" from "given as 0", which the numbers alone cannot do. The CLI::App owns
  // the options, so the pointers may be used only while it exists.
  const CLI::Option* secondsGiven = nullptr;
  const CLI::Option* atGiven = nullptr;
};

// get and set can share `key` because exactly one prefs subcommand is accepted. `value` stays text
// here; no number is read from it while parsing.
struct PrefsParsed {
  std::string profile;
  std::string key, value;
};

// A year of game time: far more than any run needs, and a run that ends.
constexpr double kMaxSeconds = 365.0 * 24 * 3600;

// Seconds from 0 to kMaxSeconds.
const CLI::Validator kSeconds(
    [](std::string& text) -> std::string {
      double value = 0;
      const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
      // The whole text must be used up, so "5s" is refused although it starts with a number. The
      // range is written as a negated "inside" test because "nan" parses but fails both
      // comparisons; testing for "outside" would let it through.
      if (fault != std::errc() || end != text.data() + text.size() || !(value >= 0 && value <= kMaxSeconds))
        return "expected seconds from 0 to " + std::to_string(static_cast<long>(kMaxSeconds)) + ", not \"" + text +
               "\"";
      return "";
    },
    "");

// Whole numbers on the command line are decimal: "010" is ten, and "0x10" is no number. The
// text is handed on without its leading zeros, which the option's own reader would take as octal.
const CLI::Validator kDecimal(
    [](std::string& text) -> std::string {
      // A sign, a blank or a decimal point is refused too, since each character has to be a digit.
      if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return "expected a decimal whole number, not \"" + text + "\"";
      // "010" loses one character and becomes "10". For "000" the search finds nothing, and the
      // minimum with size - 1 removes two characters, leaving "0" and not an empty text.
      text.erase(0, std::min(text.find_first_not_of('0'), text.size() - 1));
      return "";
    },
    "");

// A path, which an empty text is not (it must not quietly fall back to a default).
const CLI::Validator kPath(
    [](std::string& text) -> std::string { return text.empty() ? "expected a path, not an empty text" : ""; }, "");

// Options that others refer to through needs() or excludes() are created first, because those
// calls take the option's pointer.
void AddMainOptions(CLI::App& app, Parsed& p) {
  CLI::Option* headless = app.add_flag("--headless", p.headless, "run without a window at a fixed frame rate");
  // Each --scene takes one number, so a second scene needs the option again. kDecimal is attached
  // with transform() because it rewrites the text, which check() does not allow; the range is then
  // tested on the cleaned number.
  app.add_option("--scene", p.scenes, "start at build index N (default 0); with --screenshot, repeat for each scene")
      ->type_name("N")
      ->allow_extra_args(false)
      ->transform(kDecimal)
      ->check(CLI::Range(0, std::numeric_limits<int>::max()));
  app.add_option("--profile", p.profile,
                 "preference folder (default: the player's data folder; with --headless a fresh temporary folder)")
      ->type_name("DIR")
      ->check(kPath);
  app.add_option("--seed", p.seed, "random seed (default 1)")->type_name("S")->transform(kDecimal);
  CLI::Option* online = app.add_flag("--online", p.online, "the game sees an internet connection");
  CLI::Option* offline = app.add_flag("--offline", p.offline, "the game sees no internet connection (the default)");
  // Giving both flags is a usage error, whichever comes first.
  online->excludes(offline);
  app.add_option("--content", p.content, "content folder (default: the built-in one)")->type_name("DIR")->check(kPath);

  p.secondsGiven = app.add_option("--seconds", p.seconds, "stop after T seconds of game time (default 60 without --autoplay)")
      ->type_name("T")
      ->check(kSeconds);
  app.add_option("--fps", p.fps, "frames per second of game time (default 60)")
      ->type_name("N")
      ->transform(kDecimal)
      ->check(CLI::Range(1, 1000))
      ->needs(headless);
  CLI::Option* autoplay = app.add_flag("--autoplay", p.autoplay, "a built-in player plays on from the start scene");
  app.add_option("--script", p.script, "timed input from FILE (see below)")
      ->type_name("FILE")
      ->check(kPath)
      ->needs(headless)
      ->excludes(autoplay);
  app.add_flag("--trace", p.trace, "print every event as `t=<seconds> <kind> <text>`")->needs(headless);

  app.add_flag("--fullscreen", p.fullScreen, "window: start full screen")->excludes(headless);
  app.add_flag("--mute", p.mute, "window: no sound")->excludes(headless);
  CLI::Option* screenshot =
      app.add_option("--screenshot", p.screenshot,
                     "render each scene to a PNG file in DIR once it has settled (or at --at T; played with --autoplay)")
          ->type_name("DIR")
          ->check(kPath)
          ->excludes(headless);
  // --at needs --screenshot, which in turn excludes --headless, so --at with --headless is refused
  // as well.
  p.atGiven = app.add_option("--at", p.at, "with --screenshot: take each picture at T seconds of game time")
                  ->type_name("T")
                  ->check(kSeconds)
                  ->needs(screenshot);
}

void AddPrefsCommands(CLI::App& prefs, PrefsParsed& p) {
  prefs.add_option("--profile", p.profile, "preference folder (default: the player's data folder)")
      ->type_name("DIR")
      ->check(kPath);
  // Exactly one action is required: a bare "hangar prefs" is a parse error. The later choice of
  // action relies on this.
  prefs.require_subcommand(1);
  prefs.footer("Give one of: list, get KEY, set KEY VALUE, reset.");
  // fallthrough() passes options the subcommand does not know up to prefs, so --profile may also
  // follow the action, as in "prefs list --profile DIR".
  prefs.add_subcommand("list", "print every key and value")->fallthrough();
  CLI::App* get = prefs.add_subcommand("get", "print the value of KEY (exit 1 when it is not set)");
  get->add_option("KEY", p.key)->required();
  get->fallthrough();
  CLI::App* set = prefs.add_subcommand("set", "set KEY to VALUE, a 32-bit integer");
  set->add_option("KEY", p.key)->required();
  set->add_option("VALUE", p.value)->required();
  set->fallthrough();
  prefs.add_subcommand("reset", "forget every key")->fallthrough();
}

// Binds straight to the SoakOptions that is later returned as the command, so its initial values
// are the defaults. Unlike the main --scene, this one can take several numbers after one flag.
void AddSoakOptions(CLI::App& soak, SoakOptions& options) {
  soak.add_option("--content", options.contentDir, "content folder (default: the built-in one)")->type_name("DIR");
  soak.add_option("--scene", options.scenes, "soak build index N (repeat for several; default: every scene)")
      ->type_name("N")
      ->transform(kDecimal)
      ->check(CLI::Range(0, std::numeric_limits<int>::max()));
  soak.add_option("--seconds", options.seconds, "game time of random input per scene (default 3600)")
      ->type_name("T")
      ->check(kSeconds);
  soak.add_option("--seed", options.seed, "random seed (default 1)")->type_name("S")->transform(kDecimal);
  soak.add_option("--fps", options.fps, "frames per second of game time (default 60)")
      ->type_name("N")
      ->transform(kDecimal)
      ->check(CLI::Range(1, 1000));
}

// The main options given on the command line (not counting help), by name.
std::string GivenMainOptions(const CLI::App& app) {
  std::string names;
  for (const CLI::Option* option : app.get_options())
    if (option->count() > 0 && option->get_name() != "--help")
      names += (names.empty() ? "" : ", ") + option->get_name();
  return names;
}

int OneSceneOnly(std::ostream& err) {
  err << "hangar: --scene: give one build index (several are for --screenshot)\n";
  return kUsageError;
}

int NoDataFolder(std::ostream& err) {
  err << "hangar: no data folder: set XDG_DATA_HOME or HOME, or pass --profile\n";
  return kUsageError;
}

// Builds the headless or window command from a finished parse, or returns an exit code after
// printing why the combination is refused. It must be called while the CLI::App is alive, as it
// asks the options for their counts.
Command MakeMainCommand(const Parsed& p, std::ostream& err) {
  AppOptions app;
  app.contentDir = p.content;
  app.seed = p.seed;
  app.online = p.online;
  // Without --profile the optional stays empty. Only a plain window run fills it in below;
  // headless and screenshot runs pass it on unset.
  if (!p.profile.empty()) app.profile = p.profile;

  if (p.headless) {
    if (p.scenes.size() > 1) return OneSceneOnly(err);
    HeadlessOptions options;
    options.app = app;
    options.scene = p.scenes.empty() ? 0 : p.scenes.front();
    // Copied only when given, so "--seconds 0" is kept apart from no limit being named.
    if (p.secondsGiven->count() > 0) options.seconds = p.seconds;
    options.fps = p.fps;
    options.autoplay = p.autoplay;
    if (!p.script.empty()) options.script = p.script;
    options.trace = p.trace;
    return options;
  }

  WindowOptions options;
  options.app = app;
  options.fullScreen = p.fullScreen;
  options.mute = p.mute;
  if (!p.screenshot.empty()) {
    // Screenshots keep to a temporary profile unless one is given: they must not touch the player's progress.
    options.screenshotDir = p.screenshot;
    options.screenshotScenes = p.scenes;
    if (p.secondsGiven->count() > 0) options.screenshotAt = p.seconds;
    // Comes after --seconds so that --at wins: with "--seconds 5 --at 8" the picture time is 8.
    if (p.atGiven->count() > 0) options.screenshotAt = p.at;
    options.screenshotAutoplay = p.autoplay;
  } else {
    // Checked by hand because either of two options will do, while needs() would demand one
    // particular option.
    if (p.secondsGiven->count() > 0 || p.autoplay) {
      err << "hangar: --seconds and --autoplay need --headless or --screenshot\n";
      return kUsageError;
    }
    if (p.scenes.size() > 1) return OneSceneOnly(err);
    if (!options.app.profile) {
      options.app.profile = DefaultProfileFolder(options.app.gameName);
      // An empty path means that no default folder could be found; the run stops here with a usage
      // error.
      if (options.app.profile->empty()) return NoDataFolder(err);
    }
  }
  // With --screenshot this is just the first scene asked for; the full list travels in
  // screenshotScenes.
  options.scene = p.scenes.empty() ? 0 : p.scenes.front();
  return options;
}

}  // namespace

Command ParseCommandLine(int argc, const char* const argv[], std::ostream& out, std::ostream& err) {
  CLI::App app{"Little Hangar: build an airplane in the workshop, one station at a time.", "hangar"};
  app.require_subcommand(0, 1);
  Parsed parsed;
  AddMainOptions(app, parsed);
  PrefsParsed prefsParsed;
  CLI::App* prefs = app.add_subcommand("prefs", "read and write the preference store");
  AddPrefsCommands(*prefs, prefsParsed);
  // Copied before the parse, so it holds the built-in folder. A --content given before the
  // subcommand does not reach it and is refused further down.
  std::string lintContent = parsed.content;
  CLI::App* lint = app.add_subcommand("lint", "check every content file");
  lint->add_option("--content", lintContent, "content folder (default: the built-in one)")->type_name("DIR")->check(kPath);
  std::string soundsContent = parsed.content, soundsFolder;
  CLI::App* soundsApp = app.add_subcommand("sounds", "write every sound of the game as a WAV file");
  soundsApp->add_option("--content", soundsContent, "content folder (default: the built-in one)")
      ->type_name("DIR")
      ->check(kPath);
  soundsApp->add_option("DIR", soundsFolder, "the folder for the WAV files")->required()->check(kPath);
  SoakOptions soak;
  soak.contentDir = parsed.content;
  CLI::App* soakCommand = app.add_subcommand("soak", "random input on every scene, then the built-in player");
  AddSoakOptions(*soakCommand, soak);
  app.footer(kFooter);   // after the subcommands, which would copy it

  try {
    // Conversions, validators and the needs/excludes rules all run in this call, and their
    // failures arrive as exceptions. CallForHelp derives from ParseError, so its handler has to
    // come first or --help would end as a usage error.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "hangar: " << e.what() << "\nRun 'hangar --help' for the options.\n";
    return kUsageError;
  }

  if (!prefs->parsed() && !lint->parsed() && !soundsApp->parsed() && !soakCommand->parsed())
    return MakeMainCommand(parsed, err);
  // Main options do not carry over to subcommands, so they are refused and not silently ignored:
  // "hangar --seed 3 lint" names --seed in the message, while "hangar soak --seed 3" is fine.
  if (const std::string given = GivenMainOptions(app); !given.empty()) {
    const char* sub = prefs->parsed() ? "prefs" : lint->parsed() ? "lint" : soundsApp->parsed() ? "sounds" : "soak";
    err << "hangar: " << given << " cannot be used with '" << sub << "'\n";
    return kUsageError;
  }
  if (lint->parsed()) return LintCommand{lintContent};
  if (soundsApp->parsed()) return SoundsCommand{soundsContent, soundsFolder};
  if (soakCommand->parsed()) return soak;

  // Only prefs is left at this point.
  PrefsCommand command;
  command.profile = prefsParsed.profile.empty() ? DefaultProfileFolder(kGameName) : std::filesystem::path(prefsParsed.profile);
  if (command.profile.empty()) return NoDataFolder(err);
  command.key = prefsParsed.key;
  command.value = prefsParsed.value;
  using Action = PrefsCommand::Action;
  // The names must match those registered in AddPrefsCommands, since got_subcommand() throws for
  // an unknown one, and this is outside the try block. Exactly one of them matches.
  for (const auto& [name, action] : {std::pair{"list", Action::List}, std::pair{"get", Action::Get},
                                     std::pair{"set", Action::Set}, std::pair{"reset", Action::Reset}})
    if (prefs->got_subcommand(name)) command.action = action;
  return command;
}

// Dispatches on the type held by the variant. An int means that parsing already settled the
// outcome and printed its text, so it is returned as it is.
int RunCommand(const Command& command, std::ostream& out, std::ostream& err) {
  if (const int* code = std::get_if<int>(&command)) return *code;
  if (const auto* headless = std::get_if<HeadlessOptions>(&command)) return RunHeadless(*headless, out, err);
  if (const auto* prefs = std::get_if<PrefsCommand>(&command)) return RunPrefs(*prefs, out, err);
  if (const auto* lint = std::get_if<LintCommand>(&command)) return RunLint(lint->content, out);
  if (const auto* sounds = std::get_if<SoundsCommand>(&command)) return RunSounds(*sounds, out, err);
  if (const auto* soak = std::get_if<SoakOptions>(&command)) return RunSoak(*soak, out, err);
  // WindowOptions matches none of the cases above and ends here, so a program that can open a
  // window has to handle that command before calling this function.
  err << "hangar: this build has no window; try 'hangar --headless --autoplay'\n";
  return kUsageError;
}

}  // namespace hangar::app
