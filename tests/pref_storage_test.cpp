// The preference store's rules over a storage other than a file (as the
// browser keeps it): what reaches the storage, and what the store does when
// the storage refuses a write, holds a damaged text, or cannot set it aside.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs.h"
#include "support/store_text.h"

namespace hangar {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A storage in memory whose faults a test sets.
struct Shelf {
  // An empty string here is not the same as none: it is a stored text of no bytes, which the store
  // treats as damaged ("empty file"), while none makes Load() report that nothing is there.
  std::optional<std::string> text;   // none: nothing stored
  std::vector<std::string> keptAside;
  // An empty string means no fault. A set fault stays in force until the test clears it, and its
  // words turn up in the store's log lines.
  std::string readFault, writeFault, asideFault;
  // Counts the writes that went through; a refused one is not counted.
  int writes = 0;
};

class ShelfStorage final : public PrefStorage {
 public:
  // The shelf belongs to the test and must outlive the storage. Several stores opened in one test
  // share it, so the second one reads what the first one wrote.
  explicit ShelfStorage(Shelf& shelf) : shelf_(shelf) {}
  const std::filesystem::path& place() const override { return place_; }
  // A read fault wins over whatever text is stored. The default Loaded stands for an empty place,
  // which is no damage and gets no log line.
  Loaded Load() override {
    if (!shelf_.readFault.empty()) return {Loaded::Status::Failed, shelf_.readFault};
    if (!shelf_.text) return {};
    return {Loaded::Status::Read, *shelf_.text};
  }
  // The fault is checked before anything changes, so a refused write leaves both the text and the
  // count as they were. An empty result means success.
  std::string Replace(const std::string& text) override {
    if (!shelf_.writeFault.empty()) return shelf_.writeFault;
    ++shelf_.writes;
    shelf_.text = text;
    return {};
  }
  // Moves the text out, so the place is free for the next write. The name comes from the number
  // kept so far: the first is shelf.corrupt-1. A text must be stored unless asideFault is set,
  // because it is dereferenced here.
  KeptAside KeepAside() override {
    if (!shelf_.asideFault.empty()) return {{}, shelf_.asideFault};
    shelf_.keptAside.push_back(*shelf_.text);
    shelf_.text.reset();
    return {"shelf.corrupt-" + std::to_string(shelf_.keptAside.size()), {}};
  }

 private:
  Shelf& shelf_;
  std::filesystem::path place_ = "shelf";
};

class PrefStorageTest : public ::testing::Test {
 protected:
  PrefStore Open() {
    // Every store opened in a test logs into the same logs_, so the expected lines below count
    // those of later Open() calls too.
    return PrefStore(std::make_unique<ShelfStorage>(shelf_), "little-hangar", [this](const std::string& line) { logs_.push_back(line); });
  }

  Shelf shelf_;
  std::vector<std::string> logs_;
};

TEST_F(PrefStorageTest, ValuesGoThroughTheStorageAsTheStoreText) {
  {
    // The scope ends this store before the shelf is examined, so the values read further down can
    // only come from the stored text.
    PrefStore store = Open();
    EXPECT_TRUE(store.All().empty());
    ASSERT_TRUE(store.SetInt("Level2Lock", 1));
    ASSERT_TRUE(store.SetInt("Level3Lock", -4));
  }
  ASSERT_TRUE(shelf_.text);
  // The trailer starts with the number of keys, here 2. What follows that number is left open,
  // hence the prefix match.
  EXPECT_THAT(*shelf_.text, testing::StartsWith("little-hangar-prefs 1\nLevel2Lock 1\nLevel3Lock -4\nend 2 "));
  EXPECT_EQ(Open().GetInt("Level3Lock"), -4);
  EXPECT_EQ(Open().file(), "shelf");
  EXPECT_THAT(logs_, IsEmpty());
}

TEST_F(PrefStorageTest, ARefusedWriteLeavesTheTextAndKeepsTheChangeForTheSession) {
  PrefStore store = Open();
  ASSERT_TRUE(store.SetInt("Level2Lock", 1));
  const std::string stored = *shelf_.text;
  shelf_.writeFault = "QuotaExceededError";
  int observed = 0;
  store.SetWriteObserver([&observed](const std::string&, int32_t) { ++observed; });
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_FALSE(store.SetInt("Level3Lock", 1));
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(store.GetInt("Level3Lock"), 1);
  // The observer runs although the write was refused, because the change is in effect for the
  // session.
  EXPECT_EQ(observed, 1);
  store.Reload();
  EXPECT_EQ(store.GetInt("Level3Lock"), 1) << "a reload lays the unsaved change over the text";
  EXPECT_FALSE(store.SaveUnsavedChanges());
  EXPECT_EQ(*shelf_.text, stored);
  // A second store sees only what the shelf holds, so the unsaved key is not there for it.
  EXPECT_EQ(Open().Find("Level3Lock"), std::nullopt);
  const std::string failed =
      "preferences: could not save shelf (QuotaExceededError); keeping the change for this session";
  // One line comes from SetInt and one from SaveUnsavedChanges. The reload between them logs
  // nothing, since the stored text is sound.
  EXPECT_THAT(logs_, ElementsAre(failed, failed));

  shelf_.writeFault.clear();
  EXPECT_TRUE(store.SaveUnsavedChanges());
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(Open().All(), (PrefStore::Values{{"Level2Lock", 1}, {"Level3Lock", 1}}));
  const int writes = shelf_.writes;
  EXPECT_TRUE(store.SaveUnsavedChanges());
  EXPECT_EQ(shelf_.writes, writes) << "with nothing unsaved nothing is written";
}

TEST_F(PrefStorageTest, ARefusedResetStaysInEffectUnderLaterChanges) {
  PrefStore store = Open();
  ASSERT_TRUE(store.SetInt("Level2Lock", 1));
  ASSERT_TRUE(store.SetInt("Level5Lock", 1));
  shelf_.writeFault = "SecurityError";
  EXPECT_FALSE(store.Reset());
  EXPECT_FALSE(store.SetInt("Level3Lock", 1));
  // The stored text still holds Level2Lock and Level5Lock. The reload has to lay the refused reset
  // over it first and the later Level3Lock after that, or the two old keys would come back.
  store.Reload();
  EXPECT_EQ(store.All(), (PrefStore::Values{{"Level3Lock", 1}}));
  shelf_.writeFault.clear();
  // This one write carries the kept reset and Level3Lock along with its own key.
  EXPECT_TRUE(store.SetInt("Level4Lock", 1));
  EXPECT_EQ(Open().All(), (PrefStore::Values{{"Level3Lock", 1}, {"Level4Lock", 1}}));
}

TEST_F(PrefStorageTest, AChangeThatWouldOutgrowTheReadLimitIsRefused) {
  // A sound text of as many 64-character keys as the limit holds.
  const auto [lines, count] = test::LinesFillingUpTo(kMaxPrefStoreBytes);
  shelf_.text = test::Sealed(lines, count);
  PrefStore store = Open();
  ASSERT_EQ(store.All().size(), count);
  // The key has 6 + 58 = 64 characters and is one of those already stored, so only its value
  // changes.
  ASSERT_TRUE(store.SetInt("100000" + std::string(58, 'x'), 7)) << "a change that does not grow the text is written";
  const std::string stored = *shelf_.text;
  // A new line would take 64 characters of key, a blank, one digit and a line break: 67 bytes,
  // more than the room left.
  ASSERT_GT(stored.size() + 67, kMaxPrefStoreBytes);
  logs_.clear();
  EXPECT_FALSE(store.SetInt(std::string(64, 'z'), 1));
  EXPECT_FALSE(store.SetInt(std::string(64, 'y'), 1));
  EXPECT_EQ(*shelf_.text, stored);
  ASSERT_EQ(logs_.size(), 2u);
  EXPECT_THAT(logs_[0], HasSubstr("more than the 1048576 it may hold"));
  EXPECT_EQ(Open().All().size(), count) << "the store reads back whole";
}

TEST_F(PrefStorageTest, ADamagedTextIsKeptAsideWholeAndReadsEmpty) {
  const struct {
    const char* name;
    std::string text;
    std::string reason;
  } cases[] = {
      {"no trailer", "little-hangar-prefs 1\nLevel2Lock 1\n", "missing trailer"},
      {"not the store", "{\"Level2Lock\": 1}", "truncated: no final line break"},
      {"empty", "", "empty file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new shelf for each case starts the numbering of kept copies at 1 again.
    shelf_ = {};
    logs_.clear();
    shelf_.text = c.text;
    PrefStore store = Open();
    EXPECT_TRUE(store.All().empty());
    EXPECT_THAT(shelf_.keptAside, ElementsAre(c.text));
    EXPECT_THAT(logs_, ElementsAre("preferences: shelf is corrupt (" + c.reason +
                                   "); kept aside as shelf.corrupt-1, starting empty"));
    EXPECT_TRUE(store.SetInt("Level2Lock", 1)) << "the place is free again";
  }
}

TEST_F(PrefStorageTest, AnUnreadableStorageIsKeptAside) {
  shelf_.readFault = "SecurityError";
  // The read fault hides this text from the store, but KeepAside() needs one to move.
  shelf_.text = "anything";
  PrefStore store = Open();
  EXPECT_TRUE(store.All().empty());
  EXPECT_THAT(logs_, ElementsAre(HasSubstr("is corrupt (unreadable: SecurityError); kept aside as shelf.corrupt-1")));
}

TEST_F(PrefStorageTest, ADamagedTextThatCannotGoAsideIsNeverWrittenOver) {
  shelf_.text = "damaged";
  shelf_.asideFault = "SecurityError";
  PrefStore store = Open();
  EXPECT_FALSE(store.SetInt("Level2Lock", 1));
  EXPECT_FALSE(store.Reset());
  EXPECT_EQ(shelf_.text, "damaged");
  EXPECT_EQ(shelf_.writes, 0);
  // Every write reads the text first (another writer may have mended it), finds it damaged again and says so.
  const std::string damaged =
      "preferences: shelf is corrupt (truncated: no final line break); could not keep it aside (SecurityError), "
      "starting empty and not saving";
  const std::string notSaving = "preferences: not saving over the damaged shelf";
  // Opening logs the damage once. SetInt and Reset each read again and log two lines, the damage
  // and the refusal, which makes five.
  EXPECT_THAT(logs_, ElementsAre(damaged, damaged, notSaving, damaged, notSaving));
}

}  // namespace
}  // namespace hangar
