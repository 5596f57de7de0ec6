/*
 * Runs each tap as a small state machine driven by Update: Idle looks for a press, Held follows
 * the pointer that pressed, and Rearming waits before the next press. Each change between up and
 * down goes through ScaleThen, which stores the follow-up work in `afterScale_` until the scale
 * change ends. The pointer is not looked at while a scale change runs, so a quick release is
 * noticed only afterwards. `pressed_` says whether the button counts as down under the pointer,
 * while `buttonDown_` spans the whole tap including the wait.
 */
#include "kit/tap_button.h"

#include <algorithm>
#include <utility>

#include "platform/object.h"
#include "platform/world.h"

namespace hangar {

namespace {
constexpr float kRayLength = 1e8f;
// A collider nearer than the button's own by more than this blocks the press.
constexpr float kInFrontMargin = 0.01f;
constexpr float kColliderDepth = 0.2f;

// Tells a sound left out on purpose from one that is named but cannot be found; PlaySound reports
// only the second.
bool IsSet(const ObjectRef& ref) { return ref.id != 0 || !ref.name.empty(); }
}  // namespace

HANGAR_CLASS_INFO(TapButton, .steps = {},
                  .fields = {HANGAR_FIELD(TapButton, viewCamera), HANGAR_FIELD(TapButton, ObjectNumber),
                             HANGAR_FIELD(TapButton, buttonDownSprite), HANGAR_FIELD(TapButton, buttonUpSprite),
                             HANGAR_FIELD(TapButton, buttonPressedSprite),
                             HANGAR_OBJECT_FIELD(TapButton, buttonDownSound, Part::Audio),
                             HANGAR_OBJECT_FIELD(TapButton, buttonUpSound, Part::Audio),
                             HANGAR_OBJECT_FIELD(TapButton, buttonPressedSound, Part::Audio),
                             HANGAR_FIELD(TapButton, targetObject), HANGAR_FIELD(TapButton, TouchDown),
                             HANGAR_FIELD(TapButton, TouchUp), HANGAR_FIELD(TapButton, targetScale),
                             HANGAR_FIELD(TapButton, scaleTime), HANGAR_FIELD(TapButton, pressedWaitTime)},
                  .uses = {});

// ---------------------------------------------------------------- subscribers

TapButton::Subscribers::Token TapButton::Subscribers::Subscribe(Callback callback) {
  // Tokens count up from 1 and are not reused, so a stale token cannot remove a later subscriber.
  const Token token = next_++;
  callbacks_.emplace_back(token, std::move(callback));
  return token;
}

void TapButton::Subscribers::Unsubscribe(Token token) {
  std::erase_if(callbacks_, [token](const auto& entry) { return entry.first == token; });
}

void TapButton::Subscribers::Invoke(TapButton& button) const {
  // Iterating over a copy keeps the loop valid when a callback changes the list. The check against
  // the live list skips entries removed meanwhile: if the first callback unsubscribes the second,
  // the second is not called. Callbacks added during the run wait for the next Invoke.
  const auto snapshot = callbacks_;
  for (const auto& [token, callback] : snapshot) {
    const Token id = token;   // a lambda may not capture a structured binding in every compiler the game meets
    const bool stillSubscribed =
        std::any_of(callbacks_.begin(), callbacks_.end(), [id](const auto& entry) { return entry.first == id; });
    if (stillSubscribed) callback(button);
  }
}

// ---------------------------------------------------------------- start

void TapButton::Start() {
  if (!viewCamera.Get(world())) {
    // The search starts at the button's own object, then climbs parent by parent.
    Object* camera = &object();
    while (camera && !camera->camera()) camera = camera->parent();
    if (!camera) camera = world().MainCamera();
    if (camera) viewCamera = ObjectRef{camera->name(), camera->id()};
  }
  // The engine casts rays through the main camera only; say so rather than test taps through the wrong view.
  if (Object* view = viewCamera.Get(world()); view && view != world().MainCamera())
    world().ContentFault("TapButton on \"" + object().name() + "\": view camera \"" + view->name() +
                         "\" is not the main camera; taps are tested through the main camera");
  sprite_ = object().sprite();
  auto frameOf = [this](const std::string& name) -> int32_t {
    // A missing sprite, missing art or an empty name gives -1, which ShowFrame ignores.
    return sprite_ && sprite_->art && !name.empty() ? sprite_->art->FrameNumber(name) : -1;
  };
  buttonDownSpriteId = frameOf(buttonDownSprite);
  buttonUpSpriteId = frameOf(buttonUpSprite);
  buttonPressedSpriteId = frameOf(buttonPressedSprite);
  if (!object().collider()) object().AddCollider().size.z = kColliderDepth;
  if ((IsSet(buttonDownSound) || IsSet(buttonUpSound) || IsSet(buttonPressedSound)) && !object().audio())
    object().AddAudio().playOnAwake = false;
}

// ---------------------------------------------------------------- the frame

void TapButton::Update() {
  const uint64_t frame = world().frameCount();
  // If the last Update ran in frame 10 and this one is frame 12, a held tap is cancelled. The very
  // first Update may also count as a gap, harmlessly, because the phase is still Idle.
  const bool missedFrame = frame != lastUpdateFrame_ + 1;
  lastUpdateFrame_ = frame;
  if (phase_ == Phase::Held && missedFrame) Cancel();

  switch (phase_) {
    case Phase::Idle:
      PressTest();
      break;
    case Phase::Held:
      if (!scaling_) {
        HeldFrame();
      } else if (AdvanceScale()) {
        scaling_.reset();
        // Both members are emptied before the call because the follow-up may start another scale
        // change, as AfterPressScale does when the pointer has already left. Clearing them
        // afterwards would wipe out that new change.
        std::exchange(afterScale_, {})();
      }
      break;
    case Phase::Rearming:
      if (world().realTime() >= rearmAt_) Rearm();
      break;
  }
}

// The first new pointer that hits takes the button. This runs only in Idle, so a second finger
// cannot start another tap during Held or Rearming.
void TapButton::PressTest() {
  for (const Pointer& pointer : world().input().pointers()) {
    if (pointer.began && PressHits(pointer.pressScreen)) {
      BeginTap(pointer.id);
      return;
    }
  }
}

// ---------------------------------------------------------------- the tap sequence

void TapButton::BeginTap(int pointerId) {
  buttonDown_ = true;
  pressed_ = true;
  phase_ = Phase::Held;
  pointerId_ = pointerId;
  pressFrame_ = world().frameCount();
  // Read at every press, before any scaling, so a size set between taps becomes the one the button
  // returns to.
  defaultScale_ = object().localScale();
  ScaleThen(1, targetScale, [this] { AfterPressScale(); });
}

void TapButton::AfterPressScale() {
  PlaySound(buttonDownSound);
  ShowFrame(buttonDownSpriteId);
  SendToTarget(TouchDown);
  ButtonDownEvent.Invoke(*this);
  // Checks the pointer in this same frame, so a finger lifted during the scale-up goes straight on
  // to Release, after the press feedback has been given.
  HeldFrame();
}

void TapButton::HeldFrame() {
  const Pointer* pointer = world().input().Find(pointerId_);
  // A touch that began after the press reuses the id of one that has ended.
  const bool sameTouch = pointer && pointer->held && (!pointer->began || world().frameCount() == pressFrame_);
  if (!sameTouch) {
    Release();
    return;
  }
  const bool over = PointerOver(pointer->screen);
  if (pressed_ && !over) {
    SlideOff();
  } else if (!pressed_ && over) {
    SlideOn();
  } else if (pressed_) {
    ButtonAutoFireEvent.Invoke(*this);
  }
}

// The phase stays Held, so the same pointer can come back and trigger SlideOn. Neither slide sends
// a message to the target; only the sound, sprite and events repeat.
void TapButton::SlideOff() {
  ScaleThen(targetScale, 1, [this] {
    PlaySound(buttonUpSound);
    ShowFrame(buttonUpSpriteId);
    ButtonUpEvent.Invoke(*this);
    pressed_ = false;
  });
}

void TapButton::SlideOn() {
  ScaleThen(1, targetScale, [this] {
    PlaySound(buttonDownSound);
    ShowFrame(buttonDownSpriteId);
    ButtonDownEvent.Invoke(*this);
    pressed_ = true;
    ButtonAutoFireEvent.Invoke(*this);
  });
}

void TapButton::Release() {
  // The state from the last handled frame decides, since the pointer's final position is not
  // tested.
  if (!pressed_) {  // released outside: the slide-off already gave its feedback
    buttonDown_ = false;
    phase_ = Phase::Idle;
    return;
  }
  ScaleThen(targetScale, 1, [this] { Complete(); });
}

void TapButton::Complete() {
  PlaySound(buttonPressedSound);
  ShowFrame(buttonPressedSpriteId);
  SendToTarget(TouchUp);
  ButtonUpEvent.Invoke(*this);
  ButtonPressedEvent.Invoke(*this);
  // An object switched off by the tap's own message does not wait to re-arm.
  if (object().ActiveInHierarchy()) {
    phase_ = Phase::Rearming;
    // A tap completed at real time 10.0 with a wait of 0.3 re-arms in the first Update at or after
    // 10.3.
    rearmAt_ = world().realTime() + pressedWaitTime;
  } else {
    Rearm();
  }
}

void TapButton::Rearm() {
  ShowFrame(buttonUpSpriteId);
  buttonDown_ = false;
  pressed_ = false;
  phase_ = Phase::Idle;
}

// Dropping `afterScale_` means the pending sound, message and events never happen. The target
// receives no `TouchUp`, even if `TouchDown` was already sent.
void TapButton::Cancel() {
  scaling_.reset();
  afterScale_ = {};
  SetScaleFactor(1);
  Rearm();
}

// ---------------------------------------------------------------- scale feedback

void TapButton::ScaleThen(float from, float to, std::function<void()> then) {
  // Here `then` runs before ScaleThen returns and may change the phase, so callers make this their
  // last statement.
  if (targetScale == 1) {
    then();
    return;
  }
  scaling_ = ScaleChange{world().realTime(), from, to};
  afterScale_ = std::move(then);
  SetScaleFactor(from);
}

bool TapButton::AdvanceScale() {
  const double elapsed = world().realTime() - scaling_->startedAt;
  // A `scaleTime` of 0 finishes here, which keeps the division below from dividing by zero.
  if (elapsed >= scaleTime) {
    SetScaleFactor(scaling_->to);
    return true;
  }
  // Going from 1 to 1.1 over 0.05 s, an elapsed 0.025 s gives t 0.5 and a factor of 1.05.
  const auto t = static_cast<float>(elapsed / scaleTime);
  SetScaleFactor(scaling_->from + (scaling_->to - scaling_->from) * t);
  return false;
}

// Multiplies the scale saved at the press, not the current one, so repeated steps do not build up.
void TapButton::SetScaleFactor(float factor) { object().SetLocalScale(defaultScale_ * factor); }

// ---------------------------------------------------------------- ray tests

std::optional<float> TapButton::OwnHitDistance(Vec2 screen) const {
  for (const RayHit& hit : world().RaycastAll(screen, kRayLength))
    if (hit.object == &object()) return hit.distance;
  return std::nullopt;
}

bool TapButton::PressHits(Vec2 screen) const {
  const std::optional<float> own = OwnHitDistance(screen);
  // The second ray stops just short of the button. With the button hit at 5.0 it reaches 4.99, so
  // a collider at 4.5 blocks the press and one at 4.995 does not.
  return own && world().RaycastAll(screen, *own - kInFrontMargin).empty();
}

// Unlike PressHits, this ignores colliders in front, so something moving over a held button does
// not make it slide off.
bool TapButton::PointerOver(Vec2 screen) const { return OwnHitDistance(screen).has_value(); }

// ---------------------------------------------------------------- feedback and messages

void TapButton::PlaySound(const ObjectRef& sound) {
  if (!IsSet(sound)) return;
  Object* source = sound.Get(world());
  if (!source || !source->audio()) {
    world().ContentFault("TapButton on \"" + object().name() + "\": sound \"" + sound.name +
                         "\" is not an object with an audio source");
    return;
  }
  AudioSource& own = object().AddAudio();
  own.clip = source->audio()->clip;
  own.Play();
}

void TapButton::ShowFrame(int32_t frame) {
  if (frame != -1 && sprite_) sprite_->SetFrame(frame);
}

void TapButton::SendToTarget(const std::string& step) {
  Object* target = targetObject.Get(world());
  // An empty step or an unresolved target is skipped without a content fault, so a button can work
  // through its events alone.
  if (step.empty() || !target) return;
  world().Send(*target, step, ObjectNumber != 0 ? std::optional<int32_t>(ObjectNumber) : std::nullopt);
}

}  // namespace hangar
