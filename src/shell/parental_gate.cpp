#include "shell/parental_gate.h"

#include <algorithm>
#include <array>
#include <memory>

#include "kit/uses.h"
#include "platform/art.h"
#include "shell/main_menu.h"

namespace hangar {

namespace {

constexpr std::array<const char*, 10> kNumberWords = {"zero", "one", "two",   "three", "four",
                                                      "five", "six", "seven", "eight", "nine"};
constexpr int kLowestTerm = 2, kHighestTerm = 9, kSmallestSum = 10;   // the answer always has two digits
constexpr float kQuestionHeight = 0.6f, kAnswerHeight = 0.7f;
const Color kInk{0.16f, 0.3f, 0.6f, 1};

int Term(Random& random) {
  return std::min(kHighestTerm, static_cast<int>(random.Range(kLowestTerm, kHighestTerm + 1)));
}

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
  Random& random = world().random();
  const int a = Term(random);
  int b = Term(random);
  while (a + b < kSmallestSum) b = Term(random);
  answer_ = a + b;
  question_ = std::string(kNumberWords[static_cast<size_t>(a)]) + " plus " + kNumberWords[static_cast<size_t>(b)];
  typed_.clear();
  ShowText("question", question_, kQuestionHeight);
  ShowText("answer", "", kAnswerHeight);
  SetActive("gate", true);
  SetMenuWaiting(world(), true);
}

void ParentalGate::Digit(int32_t key) {
  typed_ += static_cast<char>('0' + key % 10);
  ShowText("answer", typed_, kAnswerHeight);
  if (typed_.size() < 2) return;
  SetActive("gate", false);
  const bool right = typed_ == std::to_string(answer_);
  const bool toCorner = right && purpose_ == kCorner;
  if (!toCorner) SetMenuWaiting(world(), false);   // the corner keeps the menu waiting until it closes
  if (!right) return;
  const ObjectRef& target = toCorner ? cornerTarget : rateTarget;
  const std::string& step = toCorner ? cornerStep : rateStep;
  if (Object* o = target.Get(world()); o && !step.empty()) world().Send(*o, step);
}

void ParentalGate::CloseGate() {
  SetActive("gate", false);
  SetMenuWaiting(world(), false);
}

// The gate's texts change with every question: their art is made here.
void ParentalGate::ShowText(std::string_view name, const std::string& text, float height) {
  Object* object = Find(name);
  if (!object) return;
  auto art = std::make_shared<Art>();
  art->frameNames = {"default"};
  Shape shape;
  shape.kind = Shape::Kind::Text;
  shape.text = text;
  shape.size = {1, height};
  shape.fill = kInk;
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
                  .uses = {uses::Object("gate"), uses::Object("question"), uses::Object("answer"),
                           uses::Object("key", 0, 9), uses::Object("gateClose")});

}  // namespace hangar
