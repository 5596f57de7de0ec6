/*
 * Plays the game frame by frame with no window and turns the way it ended into an exit code. The
 * script is loaded before the game is created, and the scene is started after that, so a fault in
 * any of them returns before the loop. In the loop the script and the autoplayer act on the world
 * ahead of the frame, the script gets a second call after it, and then the reasons to stop are
 * checked.
 */
#include "app/headless.h"

#include <signal.h>

#include <csignal>

#include "app/frame_time.h"
#include "app/script_player.h"
#include "autoplay/autoplay.h"
#include "session/trace.h"

namespace hangar::app {
namespace {

constexpr int kUsageOrContentError = 2;

// The one thing the handler writes: a signal handler may portably store to a volatile
// sig_atomic_t, and the loop reads it between frames.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void RequestStop(int signal) { stopSignal = signal; }

// Interrupt, terminate and a closed output pipe end the run after the current
// frame, so the temporary profile is still removed.
class StopOnSignals {
 public:
  StopOnSignals() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &interrupt_);
    sigaction(SIGTERM, &action, &terminate_);
    action.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &action, &pipe_);   // a write to a closed pipe then fails the stream instead
  }
  ~StopOnSignals() {
    sigaction(SIGINT, &interrupt_, nullptr);
    sigaction(SIGTERM, &terminate_, nullptr);
    sigaction(SIGPIPE, &pipe_, nullptr);
  }
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;

 private:
  struct sigaction interrupt_ {}, terminate_ {}, pipe_ {};
};

}  // namespace

int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
  TracePrinter printer(out, err, options.trace);

  std::optional<ScriptPlayer> script;
  if (options.script) {
    auto loaded = LoadInputScript(*options.script);
    if (auto* error = std::get_if<std::string>(&loaded)) {
      err << *error << '\n';
      return kUsageOrContentError;
    }
    script.emplace(std::get<InputScript>(std::move(loaded)));
  }

  std::unique_ptr<AutoPlayer> player;
  if (options.autoplay) {
    player = MakeAutoPlayer();
  }

  // The callbacks hold `printer` by reference, so it has to be declared before the context and
  // outlive it.
  auto created = AppContext::Create(
      options.app, {[&printer](double t, EventKind kind, const std::string& text) { printer.Event(t, kind, text); },
                    [&printer](double t, const std::string& line) { printer.Notice(t, line); }});
  if (auto* errors = std::get_if<std::vector<std::string>>(&created)) {
    for (const std::string& line : *errors) err << line << '\n';
    return kUsageOrContentError;
  }
  AppContext& context = *std::get<std::unique_ptr<AppContext>>(created);
  World& world = context.world();
  world.screen().width = 1280;
  world.screen().height = 720;
  if (auto error = context.Start(options.scene)) {
    err << *error << '\n';
    return kUsageOrContentError;
  }

  const StopOnSignals stopOnSignals;
  stopSignal = 0;
  const double dt = 1.0 / options.fps;
  // A given time wins, even with the autoplayer; the autoplayer alone runs with no limit.
  const std::optional<double> limit =
      options.seconds ? options.seconds : options.autoplay ? std::nullopt : std::optional(kDefaultHeadlessSeconds);
  // Sixty steps of 1/60 may add up to a hair under 1, and without the slack a limit of 1 would
  // then run a 61st frame.
  while (!limit || world.gameTime() < *limit - kTimeSlack) {
    const double frameTime = world.gameTime() + (world.gamePaused() ? 0 : dt);
    if (script) script->BeforeFrame(world, frameTime);
    if (player) player->BeforeFrame(world);
    const bool running = context.Frame(dt);
    if (script) script->AfterFrame(world);
    if (!running) break;
    // The shell's convention for an end by signal: SIGINT, 2, gives 130. A game that quit in this
    // same frame has already left the loop with 0.
    if (stopSignal) return 128 + stopSignal;
    if (!out) return 128 + SIGPIPE;   // the reader has gone
    if (player && player->finished()) {
      err << "autoplay: " << player->summary() << '\n';
      out.flush();
      return player->exitCode();
    }
  }
  out.flush();
  return 0;
}

}  // namespace hangar::app
