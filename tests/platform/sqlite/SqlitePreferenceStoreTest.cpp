/*
 * Checks that preferences written through a SQLite-backed store come back from the file and not
 * from memory. The fixture holds a temporary directory, a database and a store built on it;
 * calling Open again drops both objects and loads the file anew, so later reads have been through
 * the disk. Tests that change the file from outside Close first, because an open database keeps it
 * locked. The parameterised suite damages the whole file and expects it to be kept under another
 * name while an empty store takes its place.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "engine/prefs/PlayerPrefs.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "platform/storage/StorageError.h"
#include "support/LogCapture.h"
#include "support/SqlitePeek.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefValue;
using platform::SqliteDatabase;
using platform::SqlitePreferenceStore;
using testing_support::SqlitePeek;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A store on a real file, reopened at will as a restarted game would.
class SqlitePreferenceStoreTest : public ::testing::Test {
 protected:
  void Open() {
    // The store is built on the database, so it goes first. Both must be gone before the new open,
    // since the old connection would still hold the file locked.
    store_.reset();
    db_.reset();
    db_ = SqliteDatabase::Open(file_);
    store_ = std::make_unique<SqlitePreferenceStore>(*db_);
  }
  void Close() {
    store_.reset();
    db_.reset();
  }
  void TearDown() override {
    engine::PlayerPrefs::SetStore(nullptr);
    Close();
  }

  // Declaration order matters: file_ is computed from dir_, and members are destroyed in reverse,
  // so the store and database close before the directory is removed.
  testing_support::TempDir dir_;
  fs::path file_ = dir_ / "prefs.sqlite3";
  std::unique_ptr<SqliteDatabase> db_;
  std::unique_ptr<SqlitePreferenceStore> store_;
};

TEST_F(SqlitePreferenceStoreTest, EveryKindOfValueSurvivesARestartExactly) {
  // These values break a careless round trip: 1/3 loses bits if printed with too few digits, the
  // smallest denormal becomes zero if flushed, and the quoted text would end its literal if pasted
  // into SQL.
  const std::vector<std::pair<std::string, PrefValue>> values = {
      {"min", PrefValue(std::numeric_limits<std::int32_t>::min())},
      {"max", PrefValue(std::numeric_limits<std::int32_t>::max())},
      {"third", PrefValue(1.0f / 3.0f)},
      {"tiny", PrefValue(std::numeric_limits<float>::denorm_min())},
      {"empty", PrefValue(std::string())},
      {"quoted", PrefValue(std::string("it's \"x\"'); DROP TABLE prefs; --"))},
      {"unicode", PrefValue(std::string("\xc3\xa9t\xc3\xa9 \xe2\x9c\x93"))},
  };
  Open();
  for (const auto& [key, value] : values) store_->Set(key, value);
  Open();
  for (const auto& [key, value] : values) {
    const PrefValue* read = store_->Find(key);
    ASSERT_NE(read, nullptr) << key;
    EXPECT_EQ(*read, value) << key;
  }
  EXPECT_EQ(store_->Entries().size(), values.size());
}

TEST_F(SqlitePreferenceStoreTest, RowsCarryTheirTypeTheFileUsesTheWriteAheadLogAndOneProcessOwnsIt) {
  Open();
  store_->Set("money", PrefValue(std::int32_t{5}));
  store_->Set("soundVolume", PrefValue(0.5f));
  store_->Set("skillLevels", PrefValue(std::string("{\"list\":[]}")));
  // The last setter decides the type, on disk too.
  store_->Set("money", PrefValue(std::string("rich")));
  // The running game owns the file: nobody else reads behind its cache.
  EXPECT_EQ(SqlitePeek(file_, "SELECT count(*) FROM prefs"),
            (std::vector<std::vector<std::string>>{{"error: database is locked"}}));
  Close();

  // typeof reports how SQLite stored the value, independently of the type column. The single money
  // row holds text, so the second Set replaced the integer.
  auto rows = SqlitePeek(file_, "SELECT key, type, typeof(value), value FROM prefs ORDER BY key");
  std::vector<std::vector<std::string>> expected = {{"money", "string", "text", "rich"},
                                                    {"skillLevels", "string", "text", "{\"list\":[]}"},
                                                    {"soundVolume", "float", "real", "0.5"}};
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(SqlitePeek(file_, "PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"wal"}}));
}

TEST_F(SqlitePreferenceStoreTest, PlayerPrefsOnTheFileReturnsTheDefaultForAnotherType) {
  Open();
  engine::PlayerPrefs::SetStore(store_.get());
  engine::PlayerPrefs::SetFloat("soundVolume", 0.75f);
  Open();
  // Open destroyed the store PlayerPrefs was using, so the new one must be attached before the
  // next lookup.
  engine::PlayerPrefs::SetStore(store_.get());
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("soundVolume"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("soundVolume", 9), 9);
  EXPECT_EQ(engine::PlayerPrefs::GetString("soundVolume", "d"), "d");
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("soundVolume", 1.0f), 0.75f);
}

TEST_F(SqlitePreferenceStoreTest, DeletesReachTheFile) {
  Open();
  store_->Set("a", PrefValue(std::int32_t{1}));
  store_->Set("b", PrefValue(std::int32_t{2}));
  store_->Set("c", PrefValue(std::int32_t{3}));
  EXPECT_TRUE(store_->Delete("a"));
  EXPECT_FALSE(store_->Delete("a"));
  Open();
  EXPECT_EQ(store_->Find("a"), nullptr);
  ASSERT_NE(store_->Find("b"), nullptr);
  store_->DeleteAll();
  Open();
  EXPECT_TRUE(store_->Entries().empty());
}

TEST_F(SqlitePreferenceStoreTest, HandEditedRowsSaturateOrReadAsAbsentWithAWarning) {
  Open();
  // Creates the prefs table and releases the file, so the raw INSERT has a table to fill and no
  // lock in its way.
  Close();
  // SqlitePeek runs a single statement, hence one INSERT with four rows. 10000000000 is above the
  // int32 maximum, 2147483647, and should read as that maximum; the integer 2 in a float row
  // should read as 2.0.
  SqlitePeek(file_,
             "INSERT INTO prefs VALUES ('big', 'int', 10000000000), ('low', 'int', -10000000000), "
             "('word', 'int', 'abc'), ('whole', 'float', 2)");
  testing_support::LogCapture log;
  Open();
  EXPECT_EQ(*store_->Find("big"), PrefValue(std::numeric_limits<std::int32_t>::max()));
  EXPECT_EQ(*store_->Find("low"), PrefValue(std::numeric_limits<std::int32_t>::min()));
  EXPECT_EQ(store_->Find("word"), nullptr);
  EXPECT_EQ(*store_->Find("whole"), PrefValue(2.0f));
  EXPECT_TRUE(log.Mentions("\"big\""));
  EXPECT_TRUE(log.Mentions("\"word\""));
  // The game can still write over the broken row.
  store_->Set("word", PrefValue(std::int32_t{4}));
  Open();
  EXPECT_EQ(*store_->Find("word"), PrefValue(std::int32_t{4}));
}

// A hand edit past the table's own rules: an unknown type, a value that fits no type.
TEST_F(SqlitePreferenceStoreTest, ARowThatDoesNotFitItsTypeIsKeptAsideAndEveryOtherValueStays) {
  Open();
  store_->Set("money", PrefValue(std::int32_t{250}));
  store_->Set("name", PrefValue(std::string("Ann")));
  store_->Set("volume", PrefValue(0.5f));
  Close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA ignore_check_constraints=ON;"
                         "INSERT INTO prefs VALUES ('fakeLevel', 'bool', 7), ('speed', 'float', 1e300);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  testing_support::LogCapture log;
  Open();
  EXPECT_EQ(*store_->Find("money"), PrefValue(std::int32_t{250}));
  EXPECT_EQ(*store_->Find("name"), PrefValue(std::string("Ann")));
  EXPECT_EQ(*store_->Find("volume"), PrefValue(0.5f));
  EXPECT_EQ(store_->Find("fakeLevel"), nullptr);  // its getter answers the default
  EXPECT_EQ(store_->Find("speed"), nullptr);
  // The row moves to its key plus ".unreadable", as a string joining the old type and value:
  // 'bool' and 7 become "bool 7".
  EXPECT_EQ(*store_->Find("fakeLevel.unreadable"), PrefValue(std::string("bool 7")));
  ASSERT_NE(store_->Find("speed.unreadable"), nullptr);
  EXPECT_TRUE(log.Mentions("\"fakeLevel\""));
  // One bad row must not cost the whole file, so neither the message nor the file name of a
  // set-aside database may appear.
  EXPECT_FALSE(log.Mentions("could not be read as a database"));
  for (const auto& entry : fs::directory_iterator(dir_.path()))
    EXPECT_EQ(entry.path().filename().string().find(".unreadable-"), std::string::npos) << entry.path();
  // Kept aside once: a restart finds nothing more to move and the game writes the key anew.
  store_->Set("fakeLevel", PrefValue(std::int32_t{3}));
  Open();
  EXPECT_EQ(*store_->Find("fakeLevel"), PrefValue(std::int32_t{3}));
  EXPECT_EQ(store_->Find("fakeLevel.unreadable-2"), nullptr);
}

struct Damage {
  const char* name;
  void (*apply)(const fs::path& file);
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

void ReplaceWithText(const fs::path& file) { WriteFile(file, std::string(5000, 'x') + "not a database\n"); }

void GarbleTheHeader(const fs::path& file) {
  std::string bytes = ReadFile(file);
  // These 16 bytes hold the magic string that marks a file as a SQLite database.
  std::memset(bytes.data(), '#', 16);
  WriteFile(file, bytes);
}

void GarbleAPage(const fs::path& file) {
  std::string bytes = ReadFile(file);
  // Above 12288 bytes, overwriting bytes 4096 to 8191 leaves the file header before them and more
  // data after them untouched.
  ASSERT_GT(bytes.size(), 3u * 4096u);
  std::memset(bytes.data() + 4096, 0xA5, 4096);
  WriteFile(file, bytes);
}

class UnreadableStoreTest : public SqlitePreferenceStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(UnreadableStoreTest, TheFileIsKeptAsideAndAFreshStoreStarts) {
  Open();
  // Enough rows to fill several pages.
  for (int i = 0; i < 200; ++i) store_->Set("key" + std::to_string(i), PrefValue(std::string(60, 'v')));
  // Closing the last connection normally folds the write-ahead log into the main file, so the
  // damage lands on the rows themselves.
  Close();
  GetParam().apply(file_);
  std::string damaged = ReadFile(file_);

  testing_support::LogCapture log;
  Open();
  ASSERT_TRUE(db_->setAside().has_value());
  fs::path kept = *db_->setAside();
  EXPECT_EQ(kept.parent_path(), dir_.path());
  EXPECT_EQ(kept.filename().string().rfind("prefs.sqlite3.unreadable-", 0), 0u) << kept;
  EXPECT_EQ(ReadFile(kept), damaged) << "the unreadable bytes must be kept as they were";
  // Exactly one warning or error is allowed for the whole event, and it must name both the
  // original path and the kept one.
  ASSERT_EQ(log.Problems().size(), 1u);
  EXPECT_NE(log.Problems()[0].find(file_.string()), std::string::npos);
  EXPECT_NE(log.Problems()[0].find(kept.string()), std::string::npos);

  EXPECT_TRUE(store_->Entries().empty());
  store_->Set("fakeLevel", PrefValue(std::int32_t{2}));
  Open();
  EXPECT_FALSE(db_->setAside().has_value());
  EXPECT_EQ(*store_->Find("fakeLevel"), PrefValue(std::int32_t{2}));
}

// Each name becomes part of a test's name, so it must be unique and use only characters GoogleTest
// accepts there.
INSTANTIATE_TEST_SUITE_P(Damages, UnreadableStoreTest,
                         ::testing::Values(Damage{"Text", ReplaceWithText}, Damage{"Header", GarbleTheHeader},
                                           Damage{"Page", GarbleAPage}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePreferenceStoreTest, AStoreThatCannotBeCreatedIsAClearError) {
  // A regular file cannot have children, so this path fails whatever permissions the test runs
  // with.
  WriteFile(dir_ / "plain-file", "x");
  fs::path impossible = dir_ / "plain-file" / "prefs.sqlite3";
  try {
    SqliteDatabase::Open(impossible);
    FAIL() << "opened a store under a regular file";
  } catch (const platform::StorageError& e) {
    EXPECT_NE(std::string(e.what()).find(impossible.string()), std::string::npos) << e.what();
  }
}

}  // namespace
