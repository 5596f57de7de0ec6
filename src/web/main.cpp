// The browser's entry: the game on the page, or the drawing bench on the bench
// page; and the few calls the page's tests make to see what the game shows.
#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <variant>

#include "session/app_context.h"
#include "session/trace.h"
#include "web/browser_game.h"
#include "web/draw_bench.h"

namespace {

using hangar::app::AppContext;
using hangar::app::BrowserGame;

std::unique_ptr<BrowserGame> game;
std::string answer;   // the last text handed to the page

}  // namespace

int main() {
  using namespace hangar::app;
  // The page prints the trace to its console, as `hangar --headless --trace` would.
  static TracePrinter printer(std::cout, std::cerr, true);
  const AppReporter reporter{[](double t, hangar::EventKind kind, const std::string& text) { printer.Event(t, kind, text); },
                             [](double t, const std::string& line) { printer.Notice(t, line); }};
  const bool bench = EM_ASM_INT({ return new URLSearchParams(location.search).has("bench") ? 1 : 0; });
  AppOptions options;
  options.contentDir = "/content";
  // The profile's name is the name of the page's storage item.
  options.profile = options.gameName + (bench ? "-bench" : "");
  if (bench) return RunDrawBench(options, reporter);

  auto created = AppContext::Create(options, reporter);
  if (auto* errors = std::get_if<std::vector<std::string>>(&created)) {
    for (const std::string& line : *errors) std::cerr << line << '\n';
    return 2;
  }
  game = std::make_unique<BrowserGame>(std::move(std::get<std::unique_ptr<AppContext>>(created)));
  return game->Run() ? 0 : 1;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void hangar_back_key() {
  if (game) game->BackKey();
}

// The build index on show, -1 before the game runs.
EMSCRIPTEN_KEEPALIVE int hangar_scene() { return game ? game->world().sceneIndex() : -1; }

// The object as the headless runner's dump shows it: "<name> world=x,y,z ...", or "<name> missing".
EMSCRIPTEN_KEEPALIVE const char* hangar_dump(const char* name) {
  answer = game ? hangar::app::DumpObject(game->world(), name) : std::string(name) + " missing";
  return answer.c_str();
}

// The world point (x, y) in the game's screen pixels (1280x720, y down): "X Y".
EMSCRIPTEN_KEEPALIVE const char* hangar_screen_point(float x, float y) {
  if (!game) return "";
  const hangar::Vec2 p = game->world().WorldToScreen({x, y, 0});
  answer = hangar::app::FormatNumber(p.x) + " " + hangar::app::FormatNumber(p.y);
  return answer.c_str();
}

}  // extern "C"
