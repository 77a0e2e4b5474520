// Deferred text values: produced once, at the first read or at the commit, always from the latest
// producer, dropped unproduced when the key is replaced — in both stores, and through a reopen of
// the SQLite file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "tests/common/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testing_support::TempDir;

struct MemoryStores {
  static constexpr bool kPersistent = false;
  std::unique_ptr<PrefsStore> Open(const fs::path&) { return std::make_unique<MemoryPrefsStore>(); }
};

struct SqliteStores {
  static constexpr bool kPersistent = true;
  std::unique_ptr<PrefsStore> Open(const fs::path& dir) {
    return std::make_unique<SqlitePrefsStore>(dir);
  }
};

template <class Stores>
class DeferredText : public ::testing::Test {};
using StoreKinds = ::testing::Types<MemoryStores, SqliteStores>;
TYPED_TEST_SUITE(DeferredText, StoreKinds);

// A document whose text is whatever `state` holds when it is produced; counts productions.
struct Document {
  std::string state;
  int produced = 0;
  PrefsStore::TextProducer Producer() {
    return [this] {
      ++produced;
      return state;
    };
  }
};

TYPED_TEST(DeferredText, AReadProducesTheCurrentTextOnceAndTheCommitWritesIt) {
  TempDir dir;
  TypeParam stores;
  Document doc;
  {
    std::unique_ptr<PrefsStore> s = stores.Open(dir.path());
    doc.state = "v1";
    s->setStringDeferred("doc", doc.Producer());
    // Present as text without being produced.
    EXPECT_TRUE(s->has("doc"));
    EXPECT_EQ(s->getInt("doc", -1), -1);
    EXPECT_EQ(s->getFloat("doc", -1.5f), -1.5f);
    EXPECT_EQ(s->keys(), std::vector<std::string>{"doc"});
    EXPECT_EQ(doc.produced, 0);

    // What the holder changed after the save but before anybody looked is what is read.
    doc.state = "v2";
    EXPECT_EQ(s->getString("doc", "def"), "v2");
    EXPECT_EQ(s->getString("doc", "def"), "v2");
    EXPECT_EQ(doc.produced, 1);

    // Once produced the value is plain text: the commit does not produce again.
    doc.state = "v3";
    s->Commit();
    EXPECT_EQ(doc.produced, 1);
    EXPECT_EQ(s->getString("doc"), "v2");
  }
  if constexpr (TypeParam::kPersistent) {
    std::unique_ptr<PrefsStore> s = stores.Open(dir.path());
    EXPECT_EQ(s->getString("doc"), "v2");
  }
}

TYPED_TEST(DeferredText, ManySavesInOneFrameCostOneProductionAtTheCommit) {
  TempDir dir;
  TypeParam stores;
  std::vector<Document> docs(100);
  {
    std::unique_ptr<PrefsStore> s = stores.Open(dir.path());
    for (std::size_t i = 0; i < 100; ++i) {
      docs[i].state = "save " + std::to_string(i);
      s->setStringDeferred("doc", docs[i].Producer());
    }
    s->Commit();
    for (std::size_t i = 0; i < 99; ++i) EXPECT_EQ(docs[i].produced, 0) << i;
    EXPECT_EQ(docs[99].produced, 1);
    EXPECT_EQ(s->getString("doc"), "save 99");

    // The next frame's save is produced by the next commit.
    docs[0].state = "next frame";
    s->setStringDeferred("doc", docs[0].Producer());
    s->Commit();
    EXPECT_EQ(docs[0].produced, 1);
  }
  if constexpr (TypeParam::kPersistent) {
    std::unique_ptr<PrefsStore> s = stores.Open(dir.path());
    EXPECT_EQ(s->getString("doc"), "next frame");
  }
}

TYPED_TEST(DeferredText, ReplacingOrRemovingTheKeyDropsTheProducerUnrun) {
  struct Case {
    const char* name;
    std::function<void(PrefsStore&)> replace;
    bool has;
    int asInt;
    std::string asString;
  };
  const std::vector<Case> cases = {
      {"text", [](PrefsStore& s) { s.setString("doc", "plain"); }, true, -1, "plain"},
      {"integer", [](PrefsStore& s) { s.setInt("doc", 7); }, true, 7, "def"},
      {"float", [](PrefsStore& s) { s.setFloat("doc", 2.5f); }, true, -1, "def"},
      {"removed", [](PrefsStore& s) { s.remove("doc"); }, false, -1, "def"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TypeParam stores;
    Document doc;
    doc.state = "deferred";
    {
      std::unique_ptr<PrefsStore> s = stores.Open(dir.path());
      s->setString("doc", "old");
      s->Commit();
      s->setStringDeferred("doc", doc.Producer());
      c.replace(*s);
      s->Commit();
      EXPECT_EQ(doc.produced, 0);
      EXPECT_EQ(s->has("doc"), c.has);
      EXPECT_EQ(s->getInt("doc", -1), c.asInt);
      EXPECT_EQ(s->getString("doc", "def"), c.asString);
    }
    if constexpr (TypeParam::kPersistent) {
      std::unique_ptr<PrefsStore> s = stores.Open(dir.path());
      EXPECT_EQ(s->has("doc"), c.has);
      EXPECT_EQ(s->getString("doc", "def"), c.asString);
    }
  }
}

TYPED_TEST(DeferredText, ADeferredValueReplacesAValueOfAnyKind) {
  TempDir dir;
  TypeParam stores;
  Document doc;
  doc.state = "text now";
  std::unique_ptr<PrefsStore> s = stores.Open(dir.path());
  s->setInt("doc", 5);
  s->setStringDeferred("doc", doc.Producer());
  EXPECT_EQ(s->getInt("doc", -1), -1);
  EXPECT_EQ(s->getString("doc"), "text now");
}

TEST(SqlitePrefsStore, ProducesDeferredValuesAtTheCommitEvenWhenRunningOnMemory) {
  TempDir dir;
  // A data directory that is a plain file cannot be used: the store runs on memory.
  const fs::path blocked = dir.path() / "file";
  { std::ofstream(blocked) << "x"; }
  SqlitePrefsStore::Options o;
  o.onError = [](const std::string&) {};
  SqlitePrefsStore s(blocked / "sub", o);
  ASSERT_FALSE(s.persistent());
  Document doc;
  doc.state = "kept in memory";
  s.setStringDeferred("doc", doc.Producer());
  s.Commit();
  EXPECT_EQ(doc.produced, 1);
  doc.state = "changed later";
  EXPECT_EQ(s.getString("doc"), "kept in memory");
}

TEST(PrefsStore, DataDirectoryIsWhereTheFileIsAndEmptyInMemory) {
  TempDir dir;
  EXPECT_EQ(SqlitePrefsStore(dir.path()).dataDirectory(), dir.path());
  EXPECT_TRUE(MemoryPrefsStore().dataDirectory().empty());
}

}  // namespace
}  // namespace engine
