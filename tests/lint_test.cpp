// The tap-button binding check of `hangar lint`, on scene content that uses a
// stand-in button class with the real one's field names.
#include "app/lint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/component.h"

namespace hangar::app {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class TapButton : public Component {
  HANGAR_CLASS(TapButton)
 public:
  ObjectRef targetObject;
  int32_t ObjectNumber = 0;
  std::string TouchDown, TouchUp;
};
HANGAR_CLASS_INFO(TapButton, .steps = {},
                  .fields = {HANGAR_FIELD(TapButton, targetObject), HANGAR_FIELD(TapButton, ObjectNumber),
                             HANGAR_FIELD(TapButton, TouchDown), HANGAR_FIELD(TapButton, TouchUp)},
                  .uses = {});

class Receiver : public Component {
  HANGAR_CLASS(Receiver)
 public:
  void play() {}
  void SceneNumberCalling(int32_t) {}
};
HANGAR_CLASS_INFO(Receiver, .steps = {HANGAR_STEP(Receiver, play), HANGAR_STEP(Receiver, SceneNumberCalling)},
                  .fields = {}, .uses = {});

TEST(Lint, TapButtonBindingsNeedAStepOfTheRightArityOnTheTarget) {
  ComponentRegistry registry;
  registry.Add<TapButton>();
  registry.Add<Receiver>();
  auto loaded = ContentLibrary::Load(std::filesystem::path(HANGAR_TEST_FIXTURES) / "lint", registry);
  ASSERT_TRUE(std::holds_alternative<ContentLibrary>(loaded));

  EXPECT_THAT(
      LintScenes(std::get<ContentLibrary>(loaded), registry),
      ElementsAre(AllOf(HasSubstr("0-buttons.json: object \"needs-argument\": field \"TapButton.TouchUp\": "),
                        HasSubstr("offers \"SceneNumberCalling\" only with an argument")),
                  AllOf(HasSubstr("object \"takes-none\": field \"TapButton.TouchUp\": "),
                        HasSubstr("offers \"play\" only without an argument")),
                  AllOf(HasSubstr("object \"unknown-step\": field \"TapButton.TouchDown\": "),
                        HasSubstr("target \"receiver\" (components: Receiver) offers no step \"Jump\"")),
                  AllOf(HasSubstr("object \"bare-target\": field \"TapButton.TouchUp\": "),
                        HasSubstr("target \"bare\" (components: none) offers no step \"play\"")),
                  AllOf(HasSubstr("object \"down-without-target\": field \"TapButton.TouchDown\": "),
                        HasSubstr("targetObject is not set"))));
}

}  // namespace
}  // namespace hangar::app

namespace hangar::app {
namespace {

TEST(Lint, TheShippedScenesAreClean) {
  std::ostringstream out;
  EXPECT_EQ(RunLint(HANGAR_CONTENT_DIR, out), 0) << out.str();
  EXPECT_THAT(out.str(), ::testing::EndsWith("scenes, no faults\n"));
}

}  // namespace
}  // namespace hangar::app
