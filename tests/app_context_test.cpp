// The set-up both front ends share: profile, preference writes, the ad SDK's
// settings and reachability, and scene loads the content cannot serve.
#include "session/app_context.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

namespace hangar::app {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A reported event without its time, since the callbacks drop that argument. Equality lets the
// matchers compare whole events, and the stream operator makes a failed match readable.
struct Event {
  EventKind kind;
  std::string text;
  friend bool operator==(const Event&, const Event&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Event& e) { return out << EventWord(e.kind) << " " << e.text; }
};

class AppContextTest : public ::testing::Test {
 protected:
  // Whatever the options say, the content is the test fixture's. The callbacks capture the
  // fixture, so the context must not outlive it. On failure the first error is recorded and null
  // returned, which is why callers assert the result before using it.
  std::unique_ptr<AppContext> Create(AppOptions options) {
    options.contentDir = fs::path(HANGAR_TEST_FIXTURES) / "runner" / "content";
    auto created = AppContext::Create(
        options, {[this](double, EventKind kind, const std::string& text) { events.push_back({kind, text}); },
                  [this](double, const std::string& line) { notices.push_back(line); }});
    if (auto* errors = std::get_if<std::vector<std::string>>(&created)) {
      ADD_FAILURE() << errors->front();
      return nullptr;
    }
    return std::move(std::get<std::unique_ptr<AppContext>>(created));
  }

  // Frames of 1/60 s until `seconds` of game time have passed.
  static void Run(AppContext& context, double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one: 0.2 s gives 12 frames.
    for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) context.Frame(1.0 / 60);
  }

  std::vector<Event> Ads() const {
    std::vector<Event> ads;
    for (const Event& e : events)
      if (e.kind == EventKind::Ad) ads.push_back(e);
    return ads;
  }

  // Filled in the order of reporting, by every context the test creates.
  std::vector<Event> events;
  std::vector<std::string> notices;
};

TEST_F(AppContextTest, TemporaryProfileHoldsThePrefsAndGoesWithTheContext) {
  auto context = Create({});
  ASSERT_TRUE(context);
  // A copy, because the path is still needed after the context is destroyed.
  const fs::path folder = context->profileFolder();
  ASSERT_TRUE(context->prefs().SetInt("Level2Lock", 1));
  EXPECT_TRUE(fs::exists(folder / "prefs.txt"));
  EXPECT_THAT(events, ElementsAre(Event{EventKind::Pref, "Level2Lock 1"}));
  context.reset();
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(AppContextTest, GivenProfileIsKept) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("app_context_test-" + std::to_string(getpid()));
  {
    // The inner scope destroys the context before the folder is checked.
    AppOptions options;
    options.profile = folder;
    auto context = Create(options);
    ASSERT_TRUE(context);
    context->prefs().SetInt("Level3Lock", 1);
  }
  EXPECT_TRUE(fs::exists(folder / "prefs.txt"));
  fs::remove_all(folder);
}

TEST_F(AppContextTest, StartNeedsASceneFileAndLaterMissingScenesAreFaults) {
  auto context = Create({});
  ASSERT_TRUE(context);
  // A value returned from Start is an error; an empty result means the scene started.
  EXPECT_TRUE(context->Start(5).has_value());
  EXPECT_THAT(events, IsEmpty()) << "nothing starts";

  ASSERT_FALSE(context->Start(1).has_value());
  // Once running, a missing scene is no longer a returned error: the load is reported, a fault
  // follows, and the world is left empty.
  context->world().LoadScene(9);
  context->Frame(1.0 / 60);
  EXPECT_THAT(events, ElementsAre(Event{EventKind::Load, "1"}, Event{EventKind::Load, "9"},
                                  Event{EventKind::Fault, "no scene file for build index 9"}));
  EXPECT_EQ(context->world().objectCount(), 0u);
}

TEST_F(AppContextTest, ReachabilityAndAdLoadsFollowTheOnlineFlag) {
  for (bool online : {false, true}) {
    // Both passes share the list; leftovers from the offline pass would break the exact match
    // below.
    events.clear();
    AppOptions options;
    options.online = online;
    auto context = Create(options);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->world().device().reachability, online ? Reachability::LocalNetwork : Reachability::None);
    auto ad = context->ads().CreateInterstitial("unit-1");
    ad->Load({});
    Run(*context, 0.2);   // the fixture's settings give the SDK a latency of 0.25 s
    EXPECT_THAT(Ads(), ElementsAre(Event{EventKind::Ad, "interstitial load unit-1"}));
    // 18 frames in all, 0.3 s, which is past the latency; the offline failure also arrives only
    // then.
    Run(*context, 0.1);
    EXPECT_THAT(Ads(), Contains(online ? Event{EventKind::Ad, "interstitial loaded"}
                                       : Event{EventKind::Ad, "interstitial failed No internet connection"}));
  }
}

TEST_F(AppContextTest, FrameReportsTheGamesQuit) {
  auto context = Create({});
  ASSERT_TRUE(context);
  ASSERT_FALSE(context->Start(0).has_value());
  EXPECT_TRUE(context->Frame(1.0 / 60));
  context->world().Quit();
  // Frame returns false once the game has asked to quit.
  EXPECT_FALSE(context->Frame(1.0 / 60));
  EXPECT_THAT(events, Contains(Event{EventKind::Quit, ""}));
}

}  // namespace
}  // namespace hangar::app
