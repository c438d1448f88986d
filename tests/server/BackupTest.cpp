// Backups that carry everything a player's identity rests on: taken while players write, and
// restored to a server where an existing player refreshes their token and goes on playing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/server/ServerProcess.h"

namespace vstest {
namespace {

namespace fs = std::filesystem;

struct Player {
    std::string uid, idToken, refreshToken;
};

Player SignUp(HttpClient& client) {
    Json j = client.Send("POST", "/v1/accounts:signUp", R"({"returnSecureToken":true})").json();
    return {j.value("localId", ""), j.value("idToken", ""), j.value("refreshToken", "")};
}

Reply PutEntry(HttpClient& client, const Player& p, int score, const std::string& token) {
    Json entry = {{"userID", p.uid}, {"scoreTime", "12/23/2026 10:00:00 PM"}, {"displayName", "P"}, {"score", score}};
    return client.Send("PUT", "/leaderBoardEasyNew/" + p.uid + ".json?auth=" + token, entry.dump());
}

int FileMode(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

/// A server on a database of the given kind in a folder of its own (the folder names the database).
std::string NewDatabase(bool postgres, const TempDir& dir) {
    std::string database = postgres ? NewPostgresDatabase() : "sqlite:" + dir.Path() + "/veltrane.db";
    std::ofstream(dir.Path() + "/database-url") << database << "\n";
    return database;
}

class BackupTest : public ::testing::TestWithParam<bool> {
protected:
    bool Postgres() const { return GetParam(); }

    /// admin backup on SQLite; pg_dump as the manual page shows it on PostgreSQL.
    int Backup(const std::string& database, const std::string& file) {
        if (!Postgres()) return RunServerCommand({"--database", database, "admin", "backup", file});
        mode_t old = ::umask(077);
        int status = RunPostgresTool({"pg_dump", "--format=custom", "--file=" + file, database});
        ::umask(old);
        return status;
    }
    /// Brings the backup back into a new database for dir; its setting, empty when that failed.
    std::string Restore(const std::string& file, const TempDir& dir) {
        std::string database = NewDatabase(Postgres(), dir);
        int status = Postgres() ? RunPostgresTool({"pg_restore", "--no-owner", "--dbname=" + database, file})
                                : RunServerCommand({"--database", database, "admin", "restore", file});
        return status == 0 ? database : "";
    }
};

const std::vector<std::string> kOpenBoards{"--verify-boards", "none"};

TEST_P(BackupTest, TakenWhileWritesRunRestoresPlayersAndTheirEntries) {
    TempDir liveDir, restoredDir, backups;
    std::string database = NewDatabase(Postgres(), liveDir);
    // The boards here hold plain entries: what is checked is that they come back.
    std::optional<ServerProcess> live(std::in_place, kOpenBoards, liveDir.Path());
    HttpClient client(live->Port());
    Player alice = SignUp(client), writer = SignUp(client);
    ASSERT_FALSE(alice.refreshToken.empty());
    ASSERT_EQ(PutEntry(client, alice, 100, alice.idToken).status, 200);
    ASSERT_EQ(client.Send("POST", "/collect", R"({"user_id": "u1", "events": [{"name": "Rate"}]})").status, 204);

    // Another player keeps raising their score while the backup is taken.
    std::atomic<int> acknowledged{0};
    std::atomic<bool> stop{false};
    std::thread writes([&] {
        HttpClient own(live->Port());
        for (int score = 1; !stop && score < 100000; ++score)
            if (PutEntry(own, writer, score, writer.idToken).status == 200) acknowledged = score;
    });
    auto waitFor = [&](int score) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (acknowledged < score && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return acknowledged >= score;
    };
    ASSERT_TRUE(waitFor(5));
    std::string file = backups.Path() + "/veltrane.backup";
    int before = acknowledged;
    int status = Backup(database, file);
    int after = acknowledged;
    bool wentOn = waitFor(after + 3);  // the backup never held the writers up for good
    stop = true;
    writes.join();
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(wentOn);
    EXPECT_EQ(FileMode(file), 0600);
    if (Postgres())  // its own tools copy it: the admin commands say so and write nothing
        for (const char* command : {"backup", "restore"}) {
            std::string other = backups.Path() + "/by-admin";
            EXPECT_EQ(RunServerCommand({"--database", database, "admin", command, command[0] == 'b' ? other : file}),
                      1);
            EXPECT_FALSE(fs::exists(other));
        }
    live.reset();

    std::string restored = Restore(file, restoredDir);
    ASSERT_FALSE(restored.empty());
    // The token secret travels beside the backup, as the manual says.
    fs::copy_file(liveDir.Path() + "/token-secret", restoredDir.Path() + "/token-secret");
    ServerProcess server(kOpenBoards, restoredDir.Path());
    HttpClient again(server.Port());

    Reply refreshed = again.Send("POST", "/v1/token", "grant_type=refresh_token&refresh_token=" + alice.refreshToken,
                                 {{"Content-Type", "application/x-www-form-urlencoded"}});
    ASSERT_EQ(refreshed.status, 200) << refreshed.body;
    EXPECT_EQ(refreshed.json()["user_id"], alice.uid);
    EXPECT_EQ(PutEntry(again, alice, 250, refreshed.json()["id_token"]).status, 200);
    EXPECT_EQ(again.Send("GET", "/leaderBoardEasyNew/" + alice.uid + "/score.json").json(), Json(250));
    // An ID token from before the backup still holds, and another player's entry is still theirs.
    EXPECT_EQ(again.Send("PUT", "/users/" + alice.uid + "/displayName.json?auth=" + alice.idToken, "\"Al\"").status,
              200);
    EXPECT_EQ(PutEntry(again, writer, 1, alice.idToken).status, 401);

    // The writer's entry as it stood at one moment during the backup.
    Json score = again.Send("GET", "/leaderBoardEasyNew/" + writer.uid + "/score.json").json();
    ASSERT_TRUE(score.is_number_integer()) << score;
    EXPECT_GE(score.get<int>(), before);
    EXPECT_LE(score.get<int>(), after);
    Json top = again.Send("GET", "/leaderBoardEasyNew.json?orderBy=%22score%22&limitToLast=1").json();
    EXPECT_TRUE(top.contains(alice.uid)) << top;

    std::string out;
    ASSERT_EQ(RunServerCommand({"--database", restored, "admin", "analytics"}, &out), 0);
    EXPECT_NE(out.find("  Rate\t1\n"), std::string::npos) << out;
    ASSERT_EQ(RunServerCommand({"--database", restored, "admin", "accounts", "list"}, &out), 0);
    EXPECT_NE(out.find(writer.uid), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Databases, BackupTest, ::testing::Values(false, true),
                         [](const auto& database) { return database.param ? "PostgreSQL" : "SQLite"; });

TEST(SqliteRestore, RefusesWhatIsNotABackupAndOtherwiseReplacesEverything) {
    TempDir dir, backups;
    std::string database = NewDatabase(false, dir);
    ServerProcess server(kOpenBoards, dir.Path());
    HttpClient client(server.Port());
    auto admin = [&](std::vector<std::string> args, std::string* out = nullptr) {
        args.insert(args.begin(), {"--database", database, "admin"});
        return RunServerCommand(args, out);
    };
    ASSERT_EQ(admin({"version", "set", "1.0"}), 0);
    std::string file = backups.Path() + "/good.backup";
    ASSERT_EQ(admin({"backup", file}), 0);
    ASSERT_EQ(admin({"version", "set", "2.0"}), 0);
    Player late = SignUp(client);  // after the backup

    std::ifstream in(file, std::ios::binary);
    std::string whole((std::istreambuf_iterator<char>(in)), {});
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"text", "not a database\n"},
        {"empty", ""},
        {"torn", whole.substr(0, whole.size() / 2)},
    };
    for (const auto& [name, bytes] : bad) {
        std::ofstream(backups.Path() + "/" + name, std::ios::binary) << bytes;
        EXPECT_EQ(admin({"restore", backups.Path() + "/" + name}), 1) << name;
    }
    EXPECT_EQ(admin({"restore", backups.Path() + "/missing"}), 1);
    EXPECT_EQ(client.Send("GET", "/version/android.json").json(), Json("2.0"));  // nothing changed

    // A backup restored under a running server: it serves the restored tree at once.
    ASSERT_EQ(admin({"restore", file}), 0);
    EXPECT_EQ(client.Send("GET", "/version/android.json").json(), Json("1.0"));
    std::string out;
    ASSERT_EQ(admin({"accounts", "list"}, &out), 0);
    EXPECT_EQ(out.find(late.uid), std::string::npos) << out;
}

}  // namespace
}  // namespace vstest
