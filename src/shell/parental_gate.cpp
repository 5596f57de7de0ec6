#include "shell/parental_gate.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "kit/uses.h"
#include "platform/art.h"
#include "platform/prefs.h"
#include "shell/game_manager.h"
#include "shell/main_menu.h"

namespace hangar {

namespace {

constexpr std::array<const char*, 10> kOnes = {"", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
constexpr std::array<const char*, 10> kTens = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
constexpr int kLowestTerm = 21, kHighestTerm = 99, kSmallestSum = 100;   // the answer always has three digits
constexpr size_t kAnswerDigits = 3;
constexpr float kPromptHeight = 0.38f, kQuestionHeight = 0.6f, kAnswerHeight = 0.7f;
const Color kInk{0.16f, 0.3f, 0.6f, 1};
const Color kPromptInk{0.15f, 0.15f, 0.2f, 1};
// After a wrong answer the gate stays shut: the first wait, doubled with every wrong answer in a row.
constexpr double kFirstWaitSeconds = 30, kLongestWaitSeconds = 600;

// The upper bound is one past the highest term because the cast cuts fractions off: 9.7 becomes 9.
// A draw of exactly 10 is brought back to 9.
int Term(Random& random) {
  return std::min(kHighestTerm, static_cast<int>(random.Range(kLowestTerm, kHighestTerm + 1)));
}

// 21 .. 99 in words: "forty", "sixty-four".
std::string InWords(int n) {
  std::string words = kTens[static_cast<size_t>(n / 10)];
  if (n % 10 != 0) words += std::string("-") + kOnes[static_cast<size_t>(n % 10)];
  return words;
}

double WaitAfter(int32_t misses) {
  double wait = kFirstWaitSeconds;
  for (int32_t m = 1; m < misses && wait < kLongestWaitSeconds; ++m) wait *= 2;
  return std::min(wait, kLongestWaitSeconds);
}

// Gives nullptr in a scene without the menu; the gate then works with no back key to hold.
mainmenu* Menu(World& world) {
  Object* o = world.Find("mainmenu");
  return o ? o->Get<mainmenu>() : nullptr;
}

}  // namespace

void ParentalGate::SetMenuWaiting(World& world, bool waiting) {
  if (mainmenu* menu = Menu(world)) menu->check = !waiting;
}

// Closing after the updates leaves the gate open for everything else that looks at
// this frame's back key: the menu behind it sees it waiting and stays as it is.
void ParentalGate::Update() {
  const Object* gate = FindQuiet("gate");
  if (gate && gate->activeSelf() && world().BackKeyReleased()) After(0, "CloseGate");
}

void ParentalGate::Ask(int32_t purpose) {
  if (mainmenu* menu = Menu(world()); menu && !menu->check) return;   // the exit dialog or the privacy panel is open
  purpose_ = purpose;
  typed_.clear();
  question_.clear();
  answer_ = 0;
  shut_ = ShutNow();
  if (shut_) {
    ShowText("prompt", "A wrong answer shuts this for a while.", kPromptHeight, kPromptInk);
    ShowText("question", "Please try again later", kQuestionHeight, kInk);
  } else {
    Random& random = world().random();
    const int a = Term(random);
    int b = Term(random);
    while (a + b < kSmallestSum) b = Term(random);
    answer_ = a + b;
    question_ = InWords(a) + " plus " + InWords(b);
    ShowText("prompt", "Tap the three digits of the answer to", kPromptHeight, kPromptInk);
    ShowText("question", question_, kQuestionHeight, kInk);
  }
  ShowText("answer", "", kAnswerHeight, kInk);
  for (int key = 0; key <= 9; ++key) SetActive("key" + std::to_string(key), !shut_);
  SetActive("gate", true);
  SetMenuWaiting(world(), true);
}

void ParentalGate::Digit(int32_t key) {
  if (shut_) return;
  typed_ += static_cast<char>('0' + key % 10);
  ShowText("answer", typed_, kAnswerHeight, kInk);
  if (typed_.size() < kAnswerDigits) return;
  SetActive("gate", false);
  const bool right = typed_ == std::to_string(answer_);
  Remember(right);
  const bool toCorner = right && purpose_ == kCorner;
  if (!toCorner) SetMenuWaiting(world(), false);   // the corner keeps the menu waiting until it closes
  if (!right) return;
  const ObjectRef& target = toCorner ? cornerTarget : rateTarget;
  const std::string& step = toCorner ? cornerStep : rateStep;
  if (Object* o = target.Get(world()); o && !step.empty()) world().Send(*o, step);
}

// The wrong answers in a row are kept in the preference store, so a new run starts the
// wait again; within a run the wait counts from the wrong answer (or the run's first ask).
bool ParentalGate::ShutNow() {
  GameManager& game = GameManager::Instance(world());
  const PrefStore* prefs = world().prefs();
  const int32_t misses = prefs ? prefs->GetInt(kMissesKey, 0) : 0;
  if (game.gateShutUntil < 0) game.gateShutUntil = misses > 0 ? world().realTime() + WaitAfter(misses) : 0;
  return world().realTime() < game.gateShutUntil;
}

void ParentalGate::Remember(bool right) {
  PrefStore* prefs = world().prefs();
  const int32_t misses = right ? 0 : (prefs ? prefs->GetInt(kMissesKey, 0) : 0) + 1;
  GameManager::Instance(world()).gateShutUntil = right ? 0 : world().realTime() + WaitAfter(misses);
  if (prefs && prefs->GetInt(kMissesKey, 0) != misses) prefs->SetInt(kMissesKey, misses);
}

void ParentalGate::CloseGate() {
  SetActive("gate", false);
  SetMenuWaiting(world(), false);
}

// The gate's texts change with every question: their art is made here.
void ParentalGate::ShowText(std::string_view name, const std::string& text, float height, Color ink) {
  Object* object = Find(name);
  if (!object) return;
  auto art = std::make_shared<Art>();
  art->frameNames = {"default"};
  Shape shape;
  shape.kind = Shape::Kind::Text;
  shape.text = text;
  shape.size = {1, height};
  shape.fill = ink;
  art->frames["default"].shapes.push_back(shape);
  Sprite& sprite = object->sprite() ? *object->sprite() : object->AddSprite();
  sprite.art = std::move(art);
  sprite.frame = 0;
}

HANGAR_CLASS_INFO(ParentalGate,
                  .steps = {HANGAR_STEP(ParentalGate, Ask), HANGAR_STEP(ParentalGate, Digit),
                            HANGAR_STEP(ParentalGate, CloseGate)},
                  .fields = {HANGAR_FIELD(ParentalGate, cornerTarget), HANGAR_FIELD(ParentalGate, cornerStep),
                             HANGAR_FIELD(ParentalGate, rateTarget), HANGAR_FIELD(ParentalGate, rateStep)},
                  .uses = {uses::Object("gate"), uses::Object("prompt"), uses::Object("question"),
                           uses::Object("answer"), uses::Object("key", 0, 9), uses::Object("gateClose")});

}  // namespace hangar
