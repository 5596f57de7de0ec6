#include "shell/main_menu.h"

#include "kit/buttons.h"
#include "kit/uses.h"
#include "shell/game_manager.h"
#include "shell/level_table.h"
#include "shell/mob_ads_network.h"

namespace hangar {

namespace {
constexpr float kDialogAwayX = 10.6f;
constexpr double kDialogSlideSeconds = 1.5;
}  // namespace

// The scripts switch the menu buttons by their tap button's flag only; the colliders stay on.
void mainmenu::SetMenuButtons(bool enabled) {
  for (const char* button : {"play", "rate", "PrivacyPolicies"}) SetButtonEnabled(world(), button, enabled);
}

void mainmenu::Start() {
  world().SetFullScreen(false);
  DisableButton(world(), "play");
  DisableButton(world(), "rate");
  PlaySound("bgsound");
  check = true;
  // A menu started on its own (from a test or --scene) has no advertising service.
  if (MobAdsNetwork* ads = MobAdsNetwork::Find(*this, false)) {
    if (!ads->initialized) ads->InitializeAds();
    ads->showBanner();
  }
  After(0.5, "step");
}

void mainmenu::Update() {
  KeepLandscape();
  if (!check || !world().BackKeyReleased() || !GameManager::Instance(world()).exit) return;
  check = false;
  SlideDialog(0);
  SetMenuButtons(false);
}

// ---------------------------------------------------------------- the intro

void mainmenu::step() { Move("man", {.x = 2.7555f, .y = -1.022f}, 2).Then("step1"); }

void mainmenu::step1() { Move("text", {.x = -2, .y = 0.31f}, 1).Ease(Ease::OutBounce).Then("step2"); }

// The move, the pulse and the spin start together; the last two never end.
void mainmenu::BounceIn(const char* button, float x, float y, const char* then) {
  Move(button, {.x = x, .y = y}, 1).Ease(Ease::OutBounce).Then(then);
  Scale(button, {.x = 1.1f, .y = 1.1f}, 0.5).Ease(Ease::InOutElastic).Loop(LoopMode::PingPong);
  Rotate(button, {.z = -1080}, 4).Delay(0.1).Ease(Ease::OutElastic).Loop(LoopMode::Loop);
}

void mainmenu::step2() { BounceIn("play", -0.78f, -1.98f, "step3"); }

void mainmenu::step3() { BounceIn("rate", -3.036f, -2.3f, "step4"); }

void mainmenu::step4() { After(1, "exit1"); }

void mainmenu::exit1() {
  GameManager::Instance(world()).exit = true;
  EnableButton(world(), "play");
  EnableButton(world(), "rate");
}

// ---------------------------------------------------------------- buttons

// The loading scene goes on to the build index stored last, so play stores
// the level select's before it leaves: the first pass would otherwise go back
// to the splash (index 0).
void mainmenu::play() {
  GameManager& game = GameManager::Instance(world());
  game.exit = false;
  game.sceneNumber = kLevelSelect;
  LoadScene(kLoadingScene);
}

void mainmenu::rate() { world().OpenAddress(storeAddress); }

void mainmenu::SetPanel(bool open) {
  for (const ObjectRef* part : {&Policy, &CloseBtns}) {
    if (Object* o = part->Get(world())) {
      o->SetActive(open);
    } else {
      world().ContentFault("mainmenu: the privacy panel object \"" + part->name + "\" is not in the scene");
    }
  }
}

void mainmenu::PrivacyPolicy() {
  SetPanel(true);
  check = false;
  SetMenuButtons(false);
}

void mainmenu::CloseBtn() {
  SetPanel(false);
  SetMenuButtons(true);
  check = true;
}

// ---------------------------------------------------------------- the exit dialog

void mainmenu::SlideDialog(float x) {
  Move("pop", {.x = x, .y = 0}, kDialogSlideSeconds).Ease(Ease::OutElastic);
}

void mainmenu::yes() {
  PlaySound("click");
  world().Quit();
}

void mainmenu::no() {
  check = true;
  PlaySound("click");
  SlideDialog(kDialogAwayX);
  SetMenuButtons(true);
}

HANGAR_CLASS_INFO(mainmenu,
                  .steps = {HANGAR_STEP(mainmenu, step), HANGAR_STEP(mainmenu, step1), HANGAR_STEP(mainmenu, step2),
                            HANGAR_STEP(mainmenu, step3), HANGAR_STEP(mainmenu, step4), HANGAR_STEP(mainmenu, exit1),
                            HANGAR_STEP(mainmenu, play), HANGAR_STEP(mainmenu, rate),
                            HANGAR_STEP(mainmenu, PrivacyPolicy), HANGAR_STEP(mainmenu, CloseBtn),
                            HANGAR_STEP(mainmenu, yes), HANGAR_STEP(mainmenu, no)},
                  .fields = {HANGAR_FIELD(mainmenu, Policy), HANGAR_FIELD(mainmenu, CloseBtns),
                             HANGAR_FIELD(mainmenu, storeAddress)},
                  .uses = {uses::Object("man"), uses::Object("text"), uses::Button("play"), uses::Button("rate"),
                           uses::Sound("bgsound"), uses::Sound("click"), uses::Object("pop"),
                           uses::Button("PrivacyPolicies")});

}  // namespace hangar
