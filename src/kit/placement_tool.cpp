/*
 * Carries a part from press to landing. A press raises the part and points at its faint marker,
 * and each handled drag frame then runs the placement test. A landing takes the tool component off
 * the part before the station's actions run, which ends the drag. A release without a landing
 * sends the part home and brings the waiting hint back.
 */
#include "kit/placement_tool.h"

#include "kit/uses.h"

namespace hangar {

namespace {
constexpr float kReach = 0.4f;   // half-width of the landing square around the marker
constexpr int32_t kLiftedOrder = 400, kHeldOrder = 200;
constexpr float kMarkerHintAlpha = 0.3f;
}  // namespace

std::vector<NameUse> PlacementToolTraits::Uses() const {
  std::vector<NameUse> uses{uses::Dragged(parts.prefix, parts.first, parts.last), uses::Sound("click"),
                            uses::Sprite("Arrow"), uses::Object(script)};
  // Parts {"tyre", 1, 2} add the marker names "tyre1a" and "tyre2a", matching what MarkerName
  // builds at run time.
  for (int k = parts.first; k <= parts.last; ++k) uses.push_back(uses::Sprite(Numbered(parts.prefix, k) + "a"));
  if (!tool_arrow.empty()) uses.push_back(uses::Sprite(tool_arrow));
  for (const Greeting& g : greetings) {
    uses.push_back(uses::Sound(g.sound));
    uses.push_back(uses::Particles(g.particles));
  }
  return uses;
}

// DragTool keeps string views into the strings of `traits`, and `count_` refers to a counter
// shared by every tool of the class.
PlacementToolBase::PlacementToolBase(const PlacementToolTraits& traits, int32_t& count)
    : DragTool({traits.script, traits.tool_arrow, {HintArrow::Down, HintArrow::Left}}),
      traits_(traits),
      count_(count) {}

void PlacementToolBase::Start() {
  count_ = 0;
  DragTool::Start();
}

void PlacementToolBase::Pressed() {
  SetSortingOrder(kLiftedOrder);
  Object* marker = Find(MarkerName());
  if (marker) Show(marker->name(), kMarkerHintAlpha);
  PauseTweens();
  SetSortingOrder(kHeldOrder);
  PlaySound("click");
  HideToolArrow();
  if (marker) downArrow(marker->localPosition().x, marker->localPosition().y + 0.5f);
}

void PlacementToolBase::Dragged() { place_sprites(object().name(), MarkerName()); }

void PlacementToolBase::place_sprites(std::string_view first_object, std::string_view second_object) {
  Object* first = FindReportingOnce(first_object);
  Object* second = FindReportingOnce(second_object);
  if (!first || !second) return;
  const Vec3 f = first->WorldPosition(), s = second->WorldPosition();
  // With the marker at x 2.0, a part at x 2.3 can land and one at 2.5 cannot; y must pass the same
  // test.
  if (!(f.x > s.x - kReach && f.y > s.y - kReach && f.x < s.x + kReach && f.y < s.y + kReach)) return;
  // This comes first because a component pending removal gets no more pointer handling: Released
  // would otherwise hide the marker just shown and send the part home.
  RemoveThisClassFrom(*first);
  ShowObject(*first, 0);
  ShowObject(*second, 1);
  ++count_;
  OnPlaced();
  first->Destroy();
  if (traits_.delete_collider) first->RemoveCollider();
  if (Sprite* sprite = first->sprite()) sprite->sortingOrder = 0;
  Hide("Arrow");
  HideToolArrow();
}

void PlacementToolBase::RemoveThisClassFrom(Object& target) {
  // Comparing class info addresses matches the exact class only. Returning right after the removal
  // avoids walking on through a list that has just been changed.
  for (const auto& c : target.components())
    if (&c->info() == &info() && !c->removalPending()) {
      target.RemoveComponent(*c);
      return;
    }
}

void PlacementToolBase::OnPlaced() {
  if (!traits_.step.empty()) CallStep(traits_.step);
  Greet();
}

void PlacementToolBase::Greet() {
  for (const Greeting& g : traits_.greetings) {
    if (g.part != object().name()) continue;
    PlaySound(g.sound);
    PlayParticles(g.particles);
    return;
  }
}

void PlacementToolBase::Released() {
  Hide(MarkerName());
  GoHome();
  ResumeTweens();
  Hide("Arrow");
  ShowToolArrow();
}

}  // namespace hangar
