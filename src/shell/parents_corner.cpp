#include "shell/parents_corner.h"

#include <array>
#include <memory>

#include "platform/art.h"
#include "shell/app_constants.h"
#include "shell/main_menu.h"
#include "shell/parent_settings.h"

namespace hangar {

namespace {

constexpr std::array<const char*, 10> kNumberWords = {"zero", "one", "two",   "three", "four",
                                                      "five", "six", "seven", "eight", "nine"};
constexpr int kLowestTerm = 2, kHighestTerm = 9, kSmallestSum = 10;   // the answer always has two digits
constexpr int kLevels = 8;
constexpr float kQuestionHeight = 0.6f, kAnswerHeight = 0.7f;
const Color kInk{0.16f, 0.3f, 0.6f, 1};

int Term(Random& random) {
  return std::min(kHighestTerm, static_cast<int>(random.Range(kLowestTerm, kHighestTerm + 1)));
}

void ShowFrame(Object* object, std::string_view frame) {
  if (!object || !object->sprite() || !object->sprite()->art) return;
  object->sprite()->SetFrame(object->sprite()->art->FrameNumber(std::string(frame)));
}

}  // namespace

void ParentsCorner::Start() { ShowToggles(); }

// ---------------------------------------------------------------- the gate

void ParentsCorner::Ask(int32_t purpose) {
  mainmenu* menu = nullptr;
  if (Object* o = FindQuiet("mainmenu")) menu = o->Get<mainmenu>();
  if (menu && !menu->check) return;   // the exit dialog or the privacy panel is open
  purpose_ = purpose;
  Random& random = world().random();
  int a = Term(random), b = Term(random);
  while (a + b < kSmallestSum) b = Term(random);
  answer_ = a + b;
  question_ = std::string(kNumberWords[static_cast<size_t>(a)]) + " plus " + kNumberWords[static_cast<size_t>(b)];
  typed_.clear();
  ShowText("question", question_, kQuestionHeight);
  ShowText("answer", "", kAnswerHeight);
  SetActive("gate", true);
  SetMenuWaiting(true);
}

void ParentsCorner::Digit(int32_t key) {
  typed_ += static_cast<char>('0' + key % 10);
  ShowText("answer", typed_, kAnswerHeight);
  if (typed_.size() < 2) return;
  const bool right = typed_ == std::to_string(answer_);
  SetActive("gate", false);
  if (!right) {
    SetMenuWaiting(false);
    return;
  }
  if (purpose_ == kRate) {
    SetMenuWaiting(false);
    CallOn("mainmenu", "rate");
    return;
  }
  ShowToggles();
  SetActive("confirm", false);
  SetActive("corner", true);
}

void ParentsCorner::CloseGate() {
  SetActive("gate", false);
  SetMenuWaiting(false);
}

void ParentsCorner::SetMenuWaiting(bool waiting) {
  if (Object* o = FindQuiet("mainmenu"))
    if (mainmenu* menu = o->Get<mainmenu>()) menu->check = !waiting;
}

// The gate's texts change with every question: their art is made here.
void ParentsCorner::ShowText(std::string_view name, const std::string& text, float height) {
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

// ---------------------------------------------------------------- the corner

void ParentsCorner::ShowToggles() {
  const ParentSettings settings = ParentSettings::Read(world().prefs());
  ShowFrame(FindQuiet("musicToggle"), settings.music ? "on" : "off");
  ShowFrame(FindQuiet("soundsToggle"), settings.sounds ? "on" : "off");
  ShowFrame(FindQuiet("fullToggle"), settings.fullScreen ? "on" : "off");
}

void ParentsCorner::Toggle(std::string_view key, bool fallback) {
  const bool on = world().prefs() ? world().prefs()->GetInt(key, fallback ? 1 : 0) != 0 : fallback;
  SetPref(key, on ? 0 : 1);
  ShowToggles();
}

void ParentsCorner::Music() { Toggle(ParentSettings::kMusicKey, ParentSettings{}.music); }
void ParentsCorner::Sounds() { Toggle(ParentSettings::kSoundsKey, ParentSettings{}.sounds); }
void ParentsCorner::FullScreen() { Toggle(ParentSettings::kFullScreenKey, ParentSettings{}.fullScreen); }

void ParentsCorner::OpenAll() {
  confirming_ = Confirming::OpenAll;
  ShowFrame(Find("confirmText"), "open");
  SetActive("confirm", true);
}

void ParentsCorner::StartOver() {
  confirming_ = Confirming::StartOver;
  ShowFrame(Find("confirmText"), "reset");
  SetActive("confirm", true);
}

void ParentsCorner::ConfirmYes() {
  const int32_t value = confirming_ == Confirming::OpenAll ? 1 : 0;
  if (confirming_ != Confirming::Nothing) {
    for (int level = 2; level <= kLevels; ++level)
      SetPref(AppConstants::LevelLocks[static_cast<size_t>(level - 1)], value);
  }
  ConfirmNo();
}

void ParentsCorner::ConfirmNo() {
  confirming_ = Confirming::Nothing;
  SetActive("confirm", false);
}

void ParentsCorner::CloseCorner() {
  ConfirmNo();
  SetActive("corner", false);
  SetMenuWaiting(false);
}

HANGAR_CLASS_INFO(ParentsCorner,
                  .steps = {HANGAR_STEP(ParentsCorner, Ask), HANGAR_STEP(ParentsCorner, Digit),
                            HANGAR_STEP(ParentsCorner, CloseGate), HANGAR_STEP(ParentsCorner, Music),
                            HANGAR_STEP(ParentsCorner, Sounds), HANGAR_STEP(ParentsCorner, FullScreen),
                            HANGAR_STEP(ParentsCorner, OpenAll), HANGAR_STEP(ParentsCorner, StartOver),
                            HANGAR_STEP(ParentsCorner, ConfirmYes), HANGAR_STEP(ParentsCorner, ConfirmNo),
                            HANGAR_STEP(ParentsCorner, CloseCorner)},
                  .fields = {},
                  .uses = {{.name = "mainmenu"}, {.name = "gate"}, {.name = "question"}, {.name = "answer"},
                           {.name = "key", .first = 0, .last = 9}, {.name = "gateClose"}, {.name = "corner"},
                           {.name = "musicToggle"}, {.name = "soundsToggle"}, {.name = "fullToggle"},
                           {.name = "confirm"}, {.name = "confirmText"}});

}  // namespace hangar
