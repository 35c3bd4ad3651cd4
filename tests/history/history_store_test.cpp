// The history file: events stored at the end of their origin's chain and
// listed back, several writers at once, the chains checked, and files that
// are no history left alone. The plant's database on a real PostgreSQL
// server: events sent on from the file, waiting while the server is down,
// stored once; tables that are not ours refused; its chains checked.

#include "history/history_store.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "history/database_url.h"
#include "history/history_queue.h"
#include "history/postgres_history.h"
#include "support/postgres_server.h"
#include "support/scratch_dir.h"

namespace zrm {
namespace {

HistoryEvent Event(const std::string& id, std::int64_t time_ms, const std::string& number,
                   const std::string& action, const std::string& program = "zrm48ctl") {
  HistoryEvent e;
  e.id = id;
  e.time_ms = time_ms;
  e.workstation = "bench-1";
  e.user = "ivanov";
  e.program = program;
  e.version = "1.4.0";
  e.instrument_type = "4813";
  e.instrument_number = number;
  e.firmware = "2.1.4";
  e.line = "/dev/ttyUSB0";
  e.address = 1;
  e.action = action;
  e.message = "Запись завершена";
  e.changes = {{"Канал 1: Уставка I", "151.0000", "42.5000"}, {"tab\there", "new\nline", "\\"}};
  return e;
}

// What an intruder does to the chain e1..e4 of origin bench-1/zrm48ctl (in
// the file and in the database alike), and the event Verify names.
struct Tampering {
  const char* sql;
  std::string id;
  bool edited;
};
const Tampering kTamperings[] = {
    {"UPDATE events SET changes = replace(changes, '42.5', '40.5') WHERE id = 'e2'", "e2", true},
    {"DELETE FROM events WHERE id = 'e2'", "e3", false},
    {"UPDATE events SET seq = 100 WHERE id = 'e2'", "e3", false},  // e2 moved after e3
};

// What Verify of a history finds: where a chain breaks, and how many events
// it checked. A history that cannot be read fails the test.
struct Verdict {
  std::optional<ChainBreak> broken;
  std::size_t checked = 0;

  bool operator==(const Verdict&) const = default;
};
template <typename History>
Verdict Verified(History& history) {
  Verdict verdict;
  std::string error;
  EXPECT_TRUE(history.Verify(verdict.broken, verdict.checked, error)) << error;
  return verdict;
}

// Runs `sql` on the file as another program (or an intruder) would.
void Tamper(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

class HistoryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(store_.Open(Path(), error)) << error;
  }
  std::string Path() const { return dir_.File("history.sqlite"); }

  test::ScratchDir dir_;
  HistoryStore store_;
};

TEST_F(HistoryStoreTest, EventsListBackAsStoredAndByInstrumentActionAndTime) {
  std::string error;
  std::vector<HistoryEvent> stored = {Event("a", 1000, "047-12345", "read"),
                                      Event("b", 2000, "047-12345", "changes"),
                                      Event("c", 3000, "047-12346", "changes")};
  for (HistoryEvent& e : stored) ASSERT_TRUE(store_.Append(e, error)) << error;
  EXPECT_EQ(stored[1].previous_hash, stored[0].hash) << "one chain for one origin";
  // Sent twice (a resend after a lost answer): stored once.
  HistoryEvent again = Event("b", 2000, "047-12345", "changes");
  ASSERT_TRUE(store_.Append(again, error)) << error;

  const struct {
    HistoryFilter filter;
    std::vector<std::string> ids;
  } cases[] = {
      {{}, {"a", "b", "c"}},
      {{"", "047-12345", "", {}, {}}, {"a", "b"}},
      {{"", "", "changes", {}, {}}, {"b", "c"}},
      {{"", "", "", 2000, 2999}, {"b"}},
      {{"c", "", "", {}, {}}, {"c"}},
      {{"", "047-99999", "", {}, {}}, {}},
      {{"", "047-12345", "changes", 1500, 2000}, {"b"}},
  };
  for (const auto& c : cases) {
    const auto listed = store_.List(c.filter, error);
    ASSERT_TRUE(listed) << error;
    std::vector<std::string> ids;
    for (const HistoryEvent& e : *listed) ids.push_back(e.id);
    EXPECT_EQ(ids, c.ids);
  }
  EXPECT_EQ(store_.List({"b", "", "", {}, {}}, error)->at(0), stored[1]) << "every field kept";
}

TEST_F(HistoryStoreTest, VerifyNamesTheFirstEventThatDoesNotMatchItsChain) {
  std::string error;
  for (const char* id : {"e1", "e2", "e3", "e4"}) {
    HistoryEvent e = Event(id, 1000, "047-12345", "changes");
    ASSERT_TRUE(store_.Append(e, error)) << error;
  }
  HistoryEvent other = Event("w1", 1500, "047-12345", "plant write", "zrm48d");
  ASSERT_TRUE(store_.Append(other, error)) << error;
  EXPECT_EQ(Verified(store_), (Verdict{std::nullopt, 5}));
  const std::string pristine = dir_.File("pristine.sqlite");
  Tamper(Path(), "VACUUM INTO '" + pristine + "'");

  for (const Tampering& c : kTamperings) {
    const std::string copy = dir_.File(std::string("t") + c.id + ".sqlite");
    std::filesystem::remove(copy);
    std::filesystem::copy_file(pristine, copy);
    Tamper(copy, c.sql);
    HistoryStore tampered;
    ASSERT_TRUE(tampered.Open(copy, error)) << error;
    EXPECT_EQ(Verified(tampered).broken, (ChainBreak{c.id, "bench-1/zrm48ctl", c.edited}))
        << c.sql;
  }
}

TEST_F(HistoryStoreTest, WritersAtOnceLoseNothingAndKeepTheirChains) {
  // Two zrm48ctl of one workstation (one origin) and the gateway, each a
  // process of its own as on a real machine.
  constexpr int kEach = 150;
  const auto writer = [this](const std::string& tag, const std::string& program) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    HistoryStore store;
    std::string error;
    bool stored = store.Open(Path(), error);
    for (int i = 0; stored && i < kEach; ++i) {
      HistoryEvent e = Event(tag + std::to_string(i), i, "047-12345", "changes", program);
      stored = store.Append(e, error);
    }
    if (!stored) std::fprintf(stderr, "%s: %s\n", tag.c_str(), error.c_str());
    ::_exit(stored ? 0 : 1);
  };
  for (const pid_t pid : {writer("x", "zrm48ctl"), writer("y", "zrm48ctl"), writer("z", "zrm48d")}) {
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
  }
  std::string error;
  EXPECT_EQ(store_.List({}, error)->size(), 3u * kEach) << error;
  EXPECT_EQ(Verified(store_), (Verdict{std::nullopt, 3u * kEach}));
}

TEST_F(HistoryStoreTest, AFullDiskRefusesTheEventSayingWhereAndKeepsEveryStoredOne) {
  HistoryEvent first = Event("a", 1, "047-12345", "read");
  std::string error;
  ASSERT_TRUE(store_.Append(first, error)) << error;
  // A process whose files may not grow by a byte meets a full disk.
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit full{0, 0};
    HistoryStore store;
    bool refused = store.Open(Path(), error) && ::setrlimit(RLIMIT_FSIZE, &full) == 0;
    for (int i = 0; refused && i < 200; ++i) {
      HistoryEvent e = Event("b" + std::to_string(i), 2 + i, "047-12345", "changes");
      refused = store.Append(e, error);
    }
    ::_exit(!refused && error.starts_with("Событие не записано в историю изменений: " + Path())
                ? 0
                : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "refused, naming the file";
  const auto events = store_.List({}, error);
  ASSERT_TRUE(events) << error;
  EXPECT_EQ(events->front().id, "a");
  EXPECT_EQ(Verified(store_).broken, std::nullopt);
}

TEST(HistoryFile, NoHistoryANewerOneOrAnUnwritablePlaceIsRefusedAndLeftAsItIs) {
  test::ScratchDir dir;
  const std::string garbage = dir.File("garbage.sqlite");
  test::WriteBytes(garbage, std::string(4096, 'x'));
  const std::string other = dir.File("other.sqlite");
  Tamper(other, "CREATE TABLE t (a)");
  const std::string newer = dir.File("newer.sqlite");
  {
    HistoryStore store;
    std::string error;
    ASSERT_TRUE(store.Open(newer, error)) << error;
  }
  Tamper(newer, "UPDATE meta SET value = '2' WHERE key = 'schema_version'");
  const struct {
    std::string path;
    std::string why;
  } cases[] = {
      {garbage, "файл не является базой истории"},
      {other, "файл не является базой истории"},
      {newer, "файл из более новой версии программы"},
      {dir.File("missing/history.sqlite"), "unable to open database file"},
  };
  for (const auto& c : cases) {
    const bool existed = std::filesystem::exists(c.path);
    const std::string before = existed ? test::ReadBytes(c.path) : "";
    // Opened to write, or only to read: refused alike.
    for (const auto open : {&HistoryStore::Open, &HistoryStore::OpenForReading}) {
      HistoryStore store;
      std::string error;
      EXPECT_FALSE((store.*open)(c.path, error)) << c.path;
      EXPECT_EQ(error, "История изменений не открыта: " + c.path + ": " + c.why);
      EXPECT_EQ(std::filesystem::exists(c.path), existed) << c.path;
      if (existed) {
        EXPECT_EQ(test::ReadBytes(c.path), before) << c.path;
      }
    }
  }
  // Opened to read, a missing history stays missing.
  HistoryStore reader;
  std::string error;
  EXPECT_FALSE(reader.OpenForReading(dir.File("history.sqlite"), error));
  EXPECT_EQ(dir.Entries(),
            (std::vector<std::string>{"garbage.sqlite", "newer.sqlite", "other.sqlite"}));
}

// The plant's database on Debian's PostgreSQL server, one server for the
// whole program, and a database of its own for each test. Besides the owner
// there is a role without any right ("clerk").
class PlantDatabaseTest : public HistoryStoreTest {
 protected:
  using Server = test::PostgresServer;

  static void SetUpTestSuite() {
    if (!Server::Installed()) return;
    server_ = std::make_unique<Server>();
    if (server_->Start())
      server_->Sql("postgres", "CREATE ROLE clerk LOGIN PASSWORD 'clerk-secret'");
  }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    if (!server_) GTEST_SKIP() << "PostgreSQL's server programs are not installed (postgresql)";
    ASSERT_EQ(server_->Error(), "");
    HistoryStoreTest::SetUp();
    database_ = NewDatabase();
  }

  // A new, empty database.
  static std::string NewDatabase() {
    const std::string name = "t" + std::to_string(++databases_);
    EXPECT_TRUE(server_->Sql("postgres", "CREATE DATABASE " + name)) << server_->Error();
    return name;
  }
  std::string Url(const std::string& user = Server::kOwner,
                  const std::string& password = Server::kOwnerPassword) const {
    return server_->Url(user, password, database_);
  }
  // The lines `sql` prints in `database`.
  static std::vector<std::string> Rows(const std::string& database, const std::string& sql) {
    std::string out;
    EXPECT_TRUE(server_->Sql(database, sql, &out)) << server_->Error();
    std::vector<std::string> rows;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    return rows;
  }
  std::vector<std::string> StoredIds() const {
    return Rows(database_, "SELECT id FROM events ORDER BY seq");
  }

  static inline std::unique_ptr<Server> server_;
  static inline int databases_ = 0;
  std::string database_;
};

// The owner's set-up of the database as docs/history.md gives it.
std::string DocumentedSetUp() {
  const std::string doc = test::ReadBytes(
      (std::filesystem::path(__FILE__).parent_path() / "../../docs/history.md").string());
  const std::size_t start = doc.find("```sql\n");
  return start == std::string::npos ? ""
                                    : doc.substr(start + 7, doc.find("```", start + 7) - start - 7);
}

TEST_F(PlantDatabaseTest, EventsReachTheDatabaseWithEveryFieldOnceMadeByTheOwnerOrNot) {
  // The owner makes the tables as the docs say, in a database of its own,
  // and a role that may only insert and select uses them.
  const std::string setup = DocumentedSetUp();
  ASSERT_NE(setup, "");
  ASSERT_TRUE(server_->Sql("postgres", "CREATE DATABASE plant")) << server_->Error();
  ASSERT_TRUE(server_->Sql("plant", setup)) << server_->Error();
  // The owner's role (first) makes the tables itself.
  for (const std::string& url : {Url(), server_->Url("zrm_writer", "change-me", "plant")}) {
    SCOPED_TRACE(url);
    test::ScratchDir folder;
    HistoryQueue queue(folder.File("history.sqlite"), url);
    std::string error;
    std::vector<HistoryEvent> stored = {Event("a", 1000, "047-12345", "read"),
                                        Event("b", 2000, "047-12345", "changes"),
                                        Event("c", 3000, "047-12346", "changes")};
    for (HistoryEvent& e : stored) ASSERT_TRUE(queue.Store(e, error)) << error;
    EXPECT_EQ(queue.TakeNotice(), "");
    // Sent again, as after a crash before the file noted it: stored once.
    PostgresHistory database;
    ASSERT_TRUE(database.Open(url, error)) << error;
    ASSERT_TRUE(database.Append({stored[1]}, error)) << error;

    EXPECT_EQ(queue.List({}, error), stored) << error << ": every field, the chain's too";
    const auto later = queue.List({"", "047-12345", "", 1500, {}}, error);
    ASSERT_TRUE(later) << error;
    ASSERT_EQ(later->size(), 1u);
    EXPECT_EQ(later->front().id, "b");
    EXPECT_EQ(Verified(queue), (Verdict{std::nullopt, 3}));
  }
}

TEST_F(PlantDatabaseTest, TablesNotOursOrNewerAreRefusedAndLeftAsTheyWere) {
  const std::string versioned =
      "CREATE TABLE meta (key TEXT, value TEXT);"
      "CREATE TABLE events (a INTEGER);"
      "INSERT INTO meta VALUES ('schema_version', ";
  const struct {
    std::string tables;
    std::string user;
    std::string password;
    std::string why;
  } cases[] = {
      {"", "clerk", "clerk-secret",
       "в базе нет таблиц истории, а у роли нет права их создать: их создаёт владелец базы"},
      {versioned + "'1')", Server::kOwner, Server::kOwnerPassword,
       "таблицы meta и events в базе не из истории изменений"},
      {versioned + "'x')", Server::kOwner, Server::kOwnerPassword,
       "таблицы meta и events в базе не из истории изменений"},
      {versioned + "'2')", Server::kOwner, Server::kOwnerPassword,
       "база из более новой версии программы"},
      {"CREATE TABLE events (a INTEGER)", Server::kOwner, Server::kOwnerPassword,
       "таблицы meta и events в базе не из истории изменений"},
      {"CREATE TABLE meta (name TEXT)", Server::kOwner, Server::kOwnerPassword,
       "таблицы meta и events в базе не из истории изменений"},
  };
  const std::string columns =
      "SELECT table_name, column_name FROM information_schema.columns"
      " WHERE table_schema = 'public' ORDER BY 1, 2";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tables);
    database_ = NewDatabase();
    if (!c.tables.empty()) {
      ASSERT_TRUE(server_->Sql(database_, c.tables)) << server_->Error();
    }
    const std::vector<std::string> before = Rows(database_, columns);
    PostgresHistory database;
    std::string error;
    EXPECT_FALSE(database.Open(Url(c.user, c.password), error));
    EXPECT_EQ(error, DatabaseLabel(Url(c.user)) + ": " + c.why);
    EXPECT_EQ(Rows(database_, columns), before);
  }
  // A login refused: the server's reason, never the password.
  PostgresHistory database;
  std::string error;
  EXPECT_FALSE(database.Open(Url(Server::kOwner, "wrong-secret"), error));
  EXPECT_EQ(error.rfind(DatabaseLabel(Url()) + ": connection to server at", 0), 0u) << error;
  EXPECT_NE(error.find("password authentication failed"), std::string::npos) << error;
  EXPECT_EQ(error.find("secret"), std::string::npos) << error;
}

TEST_F(PlantDatabaseTest, EventsWaitWhileTheServerIsDownAndGoOnceInOrder) {
  HistoryQueue queue(Path(), Url(), std::chrono::milliseconds(0));
  std::string error;
  const auto store = [&](const char* id) {
    HistoryEvent e = Event(id, 1000, "047-12345", "changes");
    return queue.Store(e, error);
  };
  ASSERT_TRUE(store("e1")) << error;
  server_->Stop();
  EXPECT_TRUE(store("e2")) << error;
  const std::string notice = queue.TakeNotice();
  EXPECT_EQ(notice.rfind("База истории недоступна: " + DatabaseLabel(Url()) + ": ", 0), 0u)
      << notice;
  EXPECT_TRUE(notice.ends_with("; события ждут отправки в " + Path())) << notice;
  EXPECT_TRUE(store("e3")) << error;
  EXPECT_EQ(queue.TakeNotice(), "") << "told once";
  ASSERT_TRUE(server_->Start()) << server_->Error();
  EXPECT_TRUE(store("e4")) << error;
  EXPECT_EQ(StoredIds(), (std::vector<std::string>{"e1", "e2", "e3", "e4"}));
  // The file notes that the database has all four, so none goes again.
  HistoryEvent next = Event("e5", 1000, "047-12345", "changes");
  ASSERT_TRUE(store_.Append(next, error)) << error;
  const auto waiting = store_.Unsent(DatabaseLabel(Url()), 10, error);
  ASSERT_TRUE(waiting) << error;
  ASSERT_EQ(waiting->size(), 1u);
  EXPECT_EQ(waiting->front().event, next);

  // The file's note of what was sent lost, as in a crash between the send
  // and the note: everything goes again, and is stored once.
  Tamper(Path(), "UPDATE meta SET value = '0' WHERE key LIKE 'sent to %'");
  EXPECT_TRUE(store("e6")) << error;
  EXPECT_EQ(StoredIds(), (std::vector<std::string>{"e1", "e2", "e3", "e4", "e5", "e6"}));
  EXPECT_EQ(Verified(queue), (Verdict{std::nullopt, 6}));
}

TEST_F(PlantDatabaseTest, AFileThatCannotBeWrittenLeavesTheEventToTheDatabaseAlone) {
  const std::string garbage = dir_.File("garbage.sqlite");
  test::WriteBytes(garbage, std::string(4096, 'x'));
  const std::string file_refused =
      "История изменений не открыта: " + garbage + ": файл не является базой истории";
  {
    HistoryQueue queue(garbage, Url());
    HistoryEvent first = Event("a1", 1000, "047-12345", "changes");
    HistoryEvent second = Event("a2", 2000, "047-12345", "changes");
    std::string error;
    ASSERT_TRUE(queue.Store(first, error)) << error;
    ASSERT_TRUE(queue.Store(second, error)) << error;
    EXPECT_EQ(queue.TakeNotice(), file_refused + "; события записываются только в базу истории " +
                                      DatabaseLabel(Url()));
    EXPECT_EQ(second.previous_hash, first.hash) << "one chain of its own";
    EXPECT_EQ(StoredIds(), (std::vector<std::string>{"a1", "a2"}));
  }
  // Neither takes it: the write that needs it must not start.
  HistoryQueue queue(garbage, Url(Server::kOwner, "wrong-secret"));
  HistoryEvent refused = Event("a3", 3000, "047-12345", "changes");
  std::string error;
  EXPECT_FALSE(queue.Store(refused, error));
  EXPECT_EQ(error.rfind(file_refused + "; база истории " + DatabaseLabel(Url()) + ": ", 0), 0u)
      << error;
  EXPECT_NE(error.find("password authentication failed"), std::string::npos) << error;
  EXPECT_EQ(test::ReadBytes(garbage), std::string(4096, 'x'));
  EXPECT_EQ(StoredIds(), (std::vector<std::string>{"a1", "a2"}));
}

TEST_F(PlantDatabaseTest, VerifyTakesInterleavedChainsOfAnOriginAndFindsWhatWasTamperedWith) {
  {
    // One workstation's zrm48ctl in two folders: two chains of one origin,
    // interleaved in the database, and the gateway's.
    test::ScratchDir other;
    HistoryQueue here(Path(), Url());
    HistoryQueue there(other.File("history.sqlite"), Url());
    std::string error;
    for (const char* id : {"e1", "f1", "e2", "f2", "e3", "e4", "f3"}) {
      HistoryEvent e = Event(id, 1000, "047-12345", "changes");
      ASSERT_TRUE((id[0] == 'e' ? here : there).Store(e, error)) << error;
    }
    HistoryEvent gateway = Event("w1", 1500, "047-12345", "plant write", "zrm48d");
    ASSERT_TRUE(here.Store(gateway, error)) << error;
    EXPECT_EQ(Verified(here), (Verdict{std::nullopt, 8}));
  }
  for (const Tampering& c : kTamperings) {
    const std::string copy = database_ + "c" + std::to_string(&c - kTamperings);
    ASSERT_TRUE(server_->Sql("postgres", "CREATE DATABASE " + copy + " TEMPLATE " + database_))
        << server_->Error();
    ASSERT_TRUE(server_->Sql(copy, c.sql)) << server_->Error();
    PostgresHistory tampered;
    std::string error;
    ASSERT_TRUE(tampered.Open(server_->Url(Server::kOwner, Server::kOwnerPassword, copy), error))
        << error;
    EXPECT_EQ(Verified(tampered).broken, (ChainBreak{c.id, "bench-1/zrm48ctl", c.edited}))
        << c.sql;
  }
}

TEST(DatabaseUrl, OnlyAPostgresqlUrlThatParsesIsTakenAndItsPasswordIsNeverShown) {
  const struct {
    std::string url;
    std::string why;    // empty: taken
    std::string label;  // for a URL taken
  } cases[] = {
      {"postgresql://w:secret@db.plant:5432/plant", "", "postgresql://w@db.plant:5432/plant"},
      {"postgres://db/plant?sslmode=require&connect_timeout=10", "", "postgresql://db/plant"},
      {"postgresql://db1,db2:5433/plant", "", "postgresql://db1,db2:5433/plant"},
      {"postgresql://db1:5433,db2/plant?port=5434", "", "postgresql://db1:5434,db2:5434/plant"},
      {"postgresql://w@/plant?host=/run/postgresql", "", "postgresql://w@/run/postgresql/plant"},
      {"postgresql://w:secret@db:65535/plant", "", "postgresql://w@db:65535/plant"},
      {"postgresql://w:secret@db:65536/plant", "порт не число 1..65535: 65536", ""},
      {"postgresql://db:0/plant", "порт не число 1..65535: 0", ""},
      {"postgresql://db:54x/plant", "порт не число 1..65535: 54x", ""},
      {"mysql://db/plant", "нужен адрес вида postgresql://пользователь@сервер:порт/база", ""},
      {"host=db dbname=plant", "нужен адрес вида postgresql://пользователь@сервер:порт/база", ""},
      {"postgresql://w:secret@db/plant?colour=red", "invalid URI query parameter: \"colour\"", ""},
      {"postgresql://w:secret@[::1/plant",
       "end of string reached when looking for matching \"]\" in IPv6 host address in URI", ""},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(CheckDatabaseUrl(c.url, why), c.why.empty()) << c.url;
    EXPECT_EQ(why, c.why) << c.url;
    if (c.why.empty()) {
      EXPECT_EQ(DatabaseLabel(c.url), c.label);
    }
  }
}

// A host that takes the connection and never answers (a server hung, a
// firewall that swallows): an event waits for it once, by the connection's
// time-out, and the next ones do not wait at all.
TEST(HistoryQueueTest, AServerThatNeverAnswersHoldsUpOneEventByItsTimeOutAndThenNone) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 8), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const std::string url =
      "postgresql://owner:pw@127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/plant";
  test::ScratchDir dir;
  HistoryQueue queue(dir.File("history.sqlite"), url);
  std::string error;
  const auto stored_within = [&](const char* id, std::chrono::seconds most) {
    const auto start = std::chrono::steady_clock::now();
    HistoryEvent e = Event(id, 1000, "047-12345", "changes");
    EXPECT_TRUE(queue.Store(e, error)) << error;
    return std::chrono::steady_clock::now() - start < most;
  };
  EXPECT_TRUE(stored_within("e1", std::chrono::seconds(10)));
  EXPECT_NE(queue.TakeNotice().find("timeout expired"), std::string::npos);
  EXPECT_TRUE(stored_within("e2", std::chrono::seconds(1)));
  EXPECT_TRUE(stored_within("e3", std::chrono::seconds(1)));
  EXPECT_EQ(queue.TakeNotice(), "");
  ::close(listener);
}

}  // namespace
}  // namespace zrm
