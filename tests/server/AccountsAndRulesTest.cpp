// Anonymous accounts and the shipped rules over real HTTP: the game's whole round trip, and every
// way a client might try to write what is not its own.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "server/accounts/TokenSigner.h"
#include "tests/server/ServerProcess.h"

namespace vstest {
namespace {

// Whole seconds since the epoch, the unit of the iat and exp claims built below.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// What a sign-up hands back: idToken goes into the auth parameter of a write, while refreshToken
// is only good for trading at /v1/token.
struct Player {
    std::string uid, idToken, refreshToken;
};

class AccountsTest : public ::testing::Test {
protected:
    // The rules of the boards on their own: no replay is asked for.
    AccountsTest() : server({"--verify-boards", "none"}), client(server.Port()) {}

    // Creates an anonymous account, hence the empty email. Failures are recorded with EXPECT
    // because ASSERT can't be used in a function that returns a value. The lifetime comes as the
    // string "3600", not as a number.
    Player SignUp() {
        Reply r = client.Send("POST", "/v1/accounts:signUp?key=k", R"({"returnSecureToken":true})");
        EXPECT_EQ(r.status, 200) << r.body;
        Json j = r.json();
        EXPECT_EQ(j["expiresIn"], "3600");
        EXPECT_EQ(j["email"], "");
        return {j["localId"], j["idToken"], j["refreshToken"]};
    }
    // Builds an entry that the rules accept when uid is the writer's own, so a test can spoil one
    // value at a time: another uid, a score of -1 or a name of 33 characters.
    static std::string Entry(const std::string& uid, int score, const std::string& name = "Alice") {
        return Json({{"userID", uid}, {"scoreTime", "12/23/2026 10:00:00 PM"}, {"displayName", name}, {"score", score}})
            .dump();
    }
    // Adds the query itself, so path must not carry one. An empty token still sends "?auth=",
    // which the server answers like a request without rights, not like a broken token.
    Reply Put(const std::string& path, const std::string& body, const std::string& token) {
        return client.Send("PUT", path + "?auth=" + token, body);
    }

    // Members are built in the order they are declared, and the client's constructor argument
    // reads server.Port(), so the server has to stay first.
    ServerProcess server;
    HttpClient client;
};

TEST_F(AccountsTest, SignUpWriteRefreshRenameRoundTrip) {
    Player p = SignUp();
    EXPECT_EQ(p.uid.size(), 28u);
    EXPECT_NE(p.refreshToken, "");

    std::string board = "/leaderBoardEasyNew/" + p.uid + ".json";
    EXPECT_EQ(Put(board, Entry(p.uid, 123), p.idToken).status, 200);
    EXPECT_EQ(Put("/users/" + p.uid + "/displayName.json", "\"Alice\"", p.idToken).json(), Json("Alice"));

    // The path has a host name in front of /v1/token and the body is form encoded; the JSON
    // request further down uses the bare path. Both have to reach the same exchange.
    Reply refreshed =
        client.Send("POST", "/some.host/v1/token?key=k", "grant_type=refresh_token&refresh_token=" + p.refreshToken,
                    {{"Content-Type", "application/x-www-form-urlencoded"}});
    ASSERT_EQ(refreshed.status, 200) << refreshed.body;
    Json t = refreshed.json();
    // The same token is returned under both names, so a client may read either.
    EXPECT_EQ(t["id_token"], t["access_token"]);
    EXPECT_EQ(t["user_id"], p.uid);
    EXPECT_EQ(t["expires_in"], "3600");
    EXPECT_EQ(t["token_type"], "Bearer");
    EXPECT_TRUE(t.contains("project_id") && t.contains("refresh_token"));
    // The same two fields as JSON work too.
    EXPECT_EQ(client
                  .Send("POST", "/v1/token",
                        Json({{"grant_type", "refresh_token"}, {"refresh_token", p.refreshToken}}).dump())
                  .status,
              200);

    // %3A is an encoded colon, so this only works if the path is decoded before it is matched.
    // With returnSecureToken set, the answer carries a new ID token, which the following requests
    // use.
    Reply updated =
        client.Send("POST", "/v1/accounts%3Aupdate?key=k",
                    Json({{"idToken", t["id_token"]}, {"displayName", "Bob"}, {"returnSecureToken", true}}).dump());
    ASSERT_EQ(updated.status, 200) << updated.body;
    EXPECT_EQ(updated.json()["displayName"], "Bob");
    std::string newToken = updated.json()["idToken"];
    EXPECT_EQ(Put(board, Entry(p.uid, 124, "Bob"), newToken).status, 200);

    Reply looked = client.Send("POST", "/v1/accounts:lookup", Json({{"idToken", newToken}}).dump());
    EXPECT_EQ(looked.json()["users"][0]["localId"], p.uid);
    EXPECT_EQ(looked.json()["users"][0]["displayName"], "Bob");

    Reply top = client.Send("GET", "/leaderBoardEasyNew.json?orderBy=%22score%22&limitToLast=100");
    EXPECT_EQ(top.json()[p.uid]["score"], 124);
    // Renaming touches the account alone: lookup now says Bob, while the name stored under /users
    // is still the Alice written earlier.
    EXPECT_EQ(client.Send("GET", "/users/" + p.uid + "/displayName.json?auth=" + newToken).json(), Json("Alice"));

    // Deleting the account revokes the refresh tokens and stops the ID tokens from writing.
    EXPECT_EQ(client.Send("POST", "/v1/accounts:delete", Json({{"idToken", newToken}}).dump()).status, 200);
    Reply again = client.Send("POST", "/v1/token", "grant_type=refresh_token&refresh_token=" + p.refreshToken);
    EXPECT_EQ(again.status, 400);
    EXPECT_EQ(again.json()["error"]["message"], "INVALID_REFRESH_TOKEN");
    // By its signature and its hour of validity this token would still pass, so the 401 shows that
    // the account's existence counts as well.
    EXPECT_EQ(Put(board, Entry(p.uid, 125), newToken).status, 401);
}

// A player who deletes their account takes everything with them, at once: the data, every entry
// on every board (the daily ones too) and the reads the old ID token still allowed.
TEST_F(AccountsTest, DeletingAnAccountErasesThePlayerEverywhere) {
    Player alice = SignUp(), bob = SignUp();
    auto entry = [](const std::string& uid, int score) {
        return Json({{"userID", uid}, {"score", score}, {"displayName", "N" + std::to_string(score)}});
    };
    const Json bobsEntry = entry(bob.uid, 90);
    const Json tree = {{"users", {{alice.uid, {{"displayName", "Alice"}}}, {bob.uid, {{"displayName", "Bob"}}}}},
                       {"leaderBoardEasyNew", {{alice.uid, entry(alice.uid, 120)}, {bob.uid, bobsEntry}}},
                       {"leaderBoardHardNew", {{alice.uid, entry(alice.uid, 60)}}},
                       {"leaderBoardDaily",
                        {{"2026-12-24", {{alice.uid, entry(alice.uid, 70)}, {bob.uid, bobsEntry}}},
                         {"2026-12-25", {{alice.uid, entry(alice.uid, 80)}}}}},
                       {"version", {{"android", "1.4"}}}};
    TempDir dir;
    std::ofstream(dir.Path() + "/tree.json") << tree.dump();
    ASSERT_EQ(RunServerCommand({"--database", server.Database(), "admin", "import", dir.Path() + "/tree.json"}), 0);
    const std::string alicesData = "/users/" + alice.uid + ".json?auth=" + alice.idToken;
    ASSERT_EQ(client.Send("GET", alicesData).json(), tree["users"][alice.uid]);

    ASSERT_EQ(client.Send("POST", "/v1/accounts:delete", Json({{"idToken", alice.idToken}}).dump()).status, 200);
    EXPECT_EQ(client.Send("GET", alicesData).status, 401) << "the old token reads nothing any more";
    const std::pair<const char*, Json> left[] = {
        {"/leaderBoardEasyNew.json", {{bob.uid, bobsEntry}}},
        {"/leaderBoardEasyNew.json?orderBy=%22score%22&limitToLast=10", {{bob.uid, bobsEntry}}},
        {"/leaderBoardHardNew.json", Json()},
        {"/leaderBoardDaily.json", {{"2026-12-24", {{bob.uid, bobsEntry}}}}},
        {"/leaderBoardDaily/2026-12-24.json?orderBy=%22score%22&limitToLast=10", {{bob.uid, bobsEntry}}},
        {"/version.json", {{"android", "1.4"}}},
    };
    for (const auto& [target, want] : left) EXPECT_EQ(client.Send("GET", target).json(), want) << target;
    EXPECT_EQ(client.Send("GET", "/users/" + bob.uid + ".json?auth=" + bob.idToken).json(), tree["users"][bob.uid]);
    // The public boards stay readable with the old token: it just counts as nobody's.
    EXPECT_EQ(client.Send("GET", "/leaderBoardHardNew.json?auth=" + alice.idToken).status, 200);
    Reply again = client.Send("POST", "/v1/accounts:delete", Json({{"idToken", alice.idToken}}).dump());
    EXPECT_EQ(again.json()["error"]["message"], "USER_NOT_FOUND");
}

// Accents and tones pass; a stack of them on one letter, which would draw over the rows around
// the name, is refused wherever the shipped rules take a display name.
TEST_F(AccountsTest, ShippedRulesRefuseAStackOfAccentsInAName) {
    Player p = SignUp();
    std::string stacked = "Z";
    for (int i = 0; i < 32; ++i) stacked += "\u0301";
    const std::pair<std::string, int> names[] = {{"Vie\u0323\u0302t", 200}, {"Jose\u0301", 200}, {stacked, 401}};
    for (const auto& [name, status] : names) {
        EXPECT_EQ(Put("/leaderBoardEasyNew/" + p.uid + ".json", Entry(p.uid, 10, name), p.idToken).status, status)
            << name;
        EXPECT_EQ(Put("/users/" + p.uid + "/displayName.json", Json(name).dump(), p.idToken).status, status) << name;
    }
}

TEST_F(AccountsTest, AccountErrorsUseTheirCodes) {
    // Path, body and expected code. All cases answer 400 with the same reason, so the message is
    // the only thing that tells them apart. The second row does bring a refresh token, which pins
    // the error on the grant type.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/v1/token", "grant_type=refresh_token&refresh_token=nope", "INVALID_REFRESH_TOKEN"},
        {"/v1/token", "grant_type=password&refresh_token=x", "INVALID_GRANT_TYPE"},
        {"/v1/token", "grant_type=refresh_token", "MISSING_REFRESH_TOKEN"},
        {"/v1/accounts:update", R"({"idToken":"x.y.z","displayName":"A"})", "INVALID_ID_TOKEN"},
        {"/v1/accounts:lookup", R"({})", "MISSING_ID_TOKEN"},
        {"/v1/accounts:signUp", R"({"email":"a@b.c","password":"x"})", "OPERATION_NOT_ALLOWED"},
        {"/v1/accounts:signUp", "not json", "INVALID_JSON_PAYLOAD"},
    };
    for (const auto& [path, body, code] : cases) {
        Reply r = client.Send("POST", path, body);
        EXPECT_EQ(r.status, 400) << path;
        EXPECT_EQ(r.json()["error"]["message"], code) << path << " " << r.body;
        EXPECT_EQ(r.json()["error"]["errors"][0]["reason"], "invalid");
    }
}

TEST_F(AccountsTest, RulesRefuseEverythingNotOwn) {
    Player alice = SignUp(), bob = SignUp();
    // The test signs tokens with the server's own secret, so each bad token below can be wrong in
    // a single respect.
    std::string secret = server.TokenSecret();
    ASSERT_GE(secret.size(), 32u);
    // Three signers: the first matches the server, the second differs only in the secret, the
    // third only in the audience.
    vs::TokenSigner sameSecret(secret, "veltrane-server/veltrane", "veltrane");
    vs::TokenSigner otherSecret(std::string(48, 'x'), "veltrane-server/veltrane", "veltrane");
    vs::TokenSigner otherAudience(secret, "veltrane-server/veltrane", "another-project");
    // Both times lie 7200 seconds back. With a lifetime of 3600 the token ran out an hour ago,
    // though its signature is right, and so it earns its own message instead of the parse error.
    std::string expired = sameSecret.Issue(alice.uid, Now() - 7200, Now() - 7200);
    std::string foreign = otherSecret.Issue(alice.uid, Now(), Now());
    std::string wrongAudience = otherAudience.Issue(alice.uid, Now(), Now());
    // Forged: Bob's signed token with Alice's uid pasted into the claims.
    std::string forged = bob.idToken;
    {
        // A token is header, claims and signature joined by dots, so the first and the last dot
        // enclose the claims.
        auto dot1 = forged.find('.'), dot2 = forged.rfind('.');
        // Audience, issuer and times are all as the server wants them, which leaves the signature
        // as the only thing that can give the token away.
        std::string claims = Json({{"sub", alice.uid},
                                   {"user_id", alice.uid},
                                   {"aud", "veltrane"},
                                   {"iss", "veltrane-server/veltrane"},
                                   {"iat", Now()},
                                   {"exp", Now() + 3600},
                                   {"auth_time", Now()}})
                                 .dump();
        // The URL variant of base64, with - and _ in place of + and /.
        static const char* b64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
        std::string enc;
        unsigned v = 0;
        int bits = 0;
        // Bytes are shifted in from the right and taken out six bits at a time. The JSON starts
        // with '{', 01111011: its top six bits are 30, giving 'e', and the two left over join the
        // next byte. Old bits are never cleared from v; the mask hides them, and unsigned overflow
        // just drops them.
        for (unsigned char c : claims) {
            v = (v << 8) | c;
            bits += 8;
            while (bits >= 6) enc += b64[(v >> (bits -= 6)) & 63];
        }
        // Two or four bits can remain; they are filled up with zeros on the right to make a last
        // character. No '=' padding is added, as tokens of this form leave it out.
        if (bits) enc += b64[(v << (6 - bits)) & 63];
        // Keeps Bob's header with its dot, and his signature with the dot before it; only the
        // middle is swapped.
        forged = forged.substr(0, dot1 + 1) + enc + forged.substr(dot2);
    }
    std::string aliceBoard = "/leaderBoardEasyNew/" + alice.uid + ".json";

    // One refused write and the exact answer expected. Here "error" is a plain string, unlike the
    // object the account endpoints return.
    struct Attempt {
        std::string path, body, token;
        int status;
        const char* message;
    };
    // The rows vary the place, then the token, then the entry's content, then the path. Writing
    // 2000000000 straight to the score child shows that the range holds for partial writes too,
    // and writing the whole board with only one's own entry shows that rights to a child give none
    // to its parent. Climbing paths get 400, encoded or not, and the settings path gets 403.
    const Attempt attempts[] = {
        {"/leaderBoardEasyNew/" + bob.uid + ".json", Entry(bob.uid, 5), alice.idToken, 401, "Permission denied"},
        {"/users/" + bob.uid + "/displayName.json", "\"x\"", alice.idToken, 401, "Permission denied"},
        {aliceBoard, Entry(alice.uid, 5), "", 401, "Permission denied"},
        {aliceBoard, Entry(alice.uid, 5), expired, 401, "Auth token is expired"},
        {aliceBoard, Entry(alice.uid, 5), foreign, 401, "Could not parse auth token."},
        {aliceBoard, Entry(alice.uid, 5), wrongAudience, 401, "Could not parse auth token."},
        {aliceBoard, Entry(alice.uid, 5), forged, 401, "Could not parse auth token."},
        {aliceBoard, Entry(bob.uid, 5), alice.idToken, 401, "Permission denied"},  // userID not own
        {aliceBoard, Entry(alice.uid, -1), alice.idToken, 401, "Permission denied"},
        {aliceBoard, Entry(alice.uid, 1000000001), alice.idToken, 401, "Permission denied"},
        {aliceBoard, Json({{"userID", alice.uid}, {"score", 1.5}}).dump(), alice.idToken, 401, "Permission denied"},
        {aliceBoard, Json({{"userID", alice.uid}, {"score", "9"}}).dump(), alice.idToken, 401, "Permission denied"},
        {aliceBoard, Entry(alice.uid, 5, std::string(33, 'n')), alice.idToken, 401, "Permission denied"},
        {aliceBoard, Json({{"userID", alice.uid}, {"score", 5}, {"extra", 1}}).dump(), alice.idToken, 401,
         "Permission denied"},
        {aliceBoard, "\"just text\"", alice.idToken, 401, "Permission denied"},
        {"/leaderBoardEasyNew/" + alice.uid + "%2Fextra.json", "1", alice.idToken, 401, "Permission denied"},
        {"/leaderBoardEasyNew/" + alice.uid + "/score.json", "2000000000", alice.idToken, 401, "Permission denied"},
        {"/leaderBoardEasyNew/%2E%2E/users.json", "1", alice.idToken, 400, "Invalid path: Invalid token in path"},
        {"/leaderBoardEasyNew/" + alice.uid + "/../../users.json", "1", alice.idToken, 400,
         "Invalid path: Invalid token in path"},
        {"/leaderBoardEasyNew.json", Json({{alice.uid, Json::parse(Entry(alice.uid, 5))}}).dump(), alice.idToken, 401,
         "Permission denied"},
        {"/version/android.json", "\"9.9\"", alice.idToken, 401, "Permission denied"},
        {"/promotion/x.json", R"({"Name":"x"})", alice.idToken, 401, "Permission denied"},
        {"/.settings/rules.json", "{}", alice.idToken, 403, "Permission denied."},
    };
    for (const auto& a : attempts) {
        Reply r = Put(a.path, a.body, a.token);
        EXPECT_EQ(r.status, a.status) << a.path << " " << a.body;
        EXPECT_EQ(r.json()["error"], a.message) << a.path << " " << a.body;
    }
    // Nothing got through; the owner's own write of a valid entry does, with or without a name.
    EXPECT_EQ(client.Send("GET", "/leaderBoardEasyNew.json").json(), Json());
    EXPECT_EQ(Put(aliceBoard, Json({{"userID", alice.uid}, {"score", 7}}).dump(), alice.idToken).status, 200);
    EXPECT_EQ(client.Send("PATCH", "/leaderBoardEasyNew/" + alice.uid + ".json?auth=" + alice.idToken, R"({"score":8})")
                  .status,
              200);
    EXPECT_EQ(client.Send("GET", "/leaderBoardEasyNew/" + alice.uid + "/score.json").json(), Json(8));
    EXPECT_EQ(client.Send("GET", "/version/android.json").status, 200);
    EXPECT_EQ(client.Send("GET", "/users/" + alice.uid + ".json").status, 401);
    // Bob tries first, while the entry still exists; after Alice's delete there would be nothing
    // left to protect.
    EXPECT_EQ(client.Send("DELETE", "/leaderBoardEasyNew/" + alice.uid + ".json?auth=" + bob.idToken).status, 401);
    EXPECT_EQ(client.Send("DELETE", "/leaderBoardEasyNew/" + alice.uid + ".json?auth=" + alice.idToken).status, 200);
}

// A daily's replay shows how that day's deal is best played: it is kept from everyone who has no
// entry on that day's board yet, and from nobody who has one. The boards themselves stay open.
TEST_F(AccountsTest, ADailysReplaysAreReadOnlyByThoseWhoFinishedThatDaily) {
    Player alice = SignUp(), bob = SignUp();
    const std::string day = "/leaderBoardDaily/2026-12-24/",
                      replays = "/leaderBoardReplays/leaderBoardDaily/2026-12-24/";
    ASSERT_EQ(Put(replays + alice.uid + ".json", "\"AAAA\"", alice.idToken).status, 200);
    ASSERT_EQ(Put(day + alice.uid + ".json", Entry(alice.uid, 50), alice.idToken).status, 200);
    ASSERT_EQ(Put("/leaderBoardDaily/2026-12-23/" + bob.uid + ".json", Entry(bob.uid, 80, "Bob"), bob.idToken).status,
              200);
    const std::string aliceReplay = replays + alice.uid + ".json";
    const struct {
        std::string target;
        int status;
    } reads[] = {
        {aliceReplay, 401},                             // nobody
        {aliceReplay + "?auth=" + bob.idToken, 401},    // another day's daily is not this one
        {aliceReplay + "?auth=" + alice.idToken, 200},  // her own
        {day + alice.uid + ".json", 200},               // the board, to anyone
        {"/leaderBoardDaily/2026-12-24.json?orderBy=%22score%22&limitToLast=10", 200},
    };
    for (const auto& r : reads) EXPECT_EQ(client.Send("GET", r.target).status, r.status) << r.target;
    ASSERT_EQ(Put(day + bob.uid + ".json", Entry(bob.uid, 40, "Bob"), bob.idToken).status, 200);
    const Reply seen = client.Send("GET", aliceReplay + "?auth=" + bob.idToken);
    EXPECT_EQ(seen.status, 200);
    EXPECT_EQ(seen.json(), Json("AAAA"));
}

TEST_F(AccountsTest, AnalyticsSinkStoresValidEventsPerDay) {
    // Two good names, one with a space in it, and one that is reserved.
    Json batch = Json::parse(R"({"user_id": "u1", "events": [{"name": "loggedIn_Android_1_0"}, {"name": "Rate"},
                                {"name": "bad name"}, {"name": "session_start"}]})");
    Reply r = client.Send("POST", "/collect?api_secret=s", batch.dump());
    // The sink answers 204 to text that isn't JSON as well, so the status says nothing about what
    // was stored. The debug endpoint and the admin command have to show that.
    EXPECT_EQ(r.status, 204);
    EXPECT_EQ(client.Send("POST", "/collect", "{{{ not json").status, 204);
    Reply debug = client.Send("POST", "/debug/collect", batch.dump());
    ASSERT_EQ(debug.status, 200) << debug.body;
    std::vector<std::string> codes;
    Json answer = debug.json();
    for (const auto& m : answer["validationMessages"]) codes.push_back(m["validationCode"]);
    // The messages follow the order of the events: "bad name" first, then "session_start". The
    // good events produce none.
    EXPECT_EQ(codes, (std::vector<std::string>{"NAME_INVALID", "NAME_RESERVED"}));

    std::string out;
    // Runs as a process of its own on the database of the live server.
    ASSERT_EQ(RunServerCommand({"--database", server.Database(), "admin", "analytics"}, &out), 0);
    // The total is 2 although the batch was sent to both endpoints: the debug one only validates.
    // Had it stored events too, the total would be 4 and each name would show 2.
    EXPECT_NE(out.find("\t2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  Rate\t1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  loggedIn_Android_1_0\t1\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace vstest
