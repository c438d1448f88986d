#include "server/admin/AdminCommand.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "server/ServerSetup.h"
#include "server/admin/TreeImport.h"
#include "server/dialect/Body.h"
#include "server/dialect/Render.h"
#include "server/store/PlayerErasure.h"

namespace vs {

const char* kAdminUsage =
    "admin commands:\n"
    "  version set VERSION            publish the latest app version (version/android)\n"
    "  version show\n"
    "  promotion add KEY NAME ICON LINK\n"
    "  promotion list\n"
    "  promotion remove KEY\n"
    "  export [FILE]                  the whole tree as JSON (standard output without FILE)\n"
    "  import FILE                    replace the whole tree with a JSON file (the tree alone:\n"
    "                                 no accounts, refresh tokens or events)\n"
    "  backup FILE                    copy the whole SQLite database into FILE (mode 0600) while\n"
    "                                 the server serves; keep the token secret file with it\n"
    "  restore FILE                   replace the whole SQLite database with a backup\n"
    "  accounts list\n"
    "  accounts delete UID            remove an account, its refresh tokens, its player data\n"
    "                                 (users/UID) and its entries on every leaderboard\n"
    "  analytics                      events per day and name\n"
    "Options may come before or after the command. Exit status: 0 when done, 1 when the command\n"
    "failed (a file, an account or the database missing), 2 for a bad command line.\n";

static int Usage(const std::string& why) {
    std::cerr << "veltrane-server admin: " << why << "\n" << kAdminUsage;
    return 2;
}

struct CommandForm {
    std::vector<std::string> words;      ///< "accounts", "delete"
    std::vector<std::string> arguments;  ///< "UID"
    std::size_t optional = 0;            ///< how many of the last arguments may be left out
};

static const std::vector<CommandForm>& Forms() {
    static const std::vector<CommandForm> forms = {
        {{"version", "set"}, {"VERSION"}},
        {{"version", "show"}, {}},
        {{"promotion", "add"}, {"KEY", "NAME", "ICON", "LINK"}},
        {{"promotion", "list"}, {}},
        {{"promotion", "remove"}, {"KEY"}},
        {{"export"}, {"FILE"}, 1},
        {{"import"}, {"FILE"}},
        {{"backup"}, {"FILE"}},
        {{"restore"}, {"FILE"}},
        {{"accounts", "list"}, {}},
        {{"accounts", "delete"}, {"UID"}},
        {{"analytics"}, {}},
    };
    return forms;
}

/// What is wrong with a command line, before anything is opened; empty when it may run.
static std::string CheckCommand(const std::vector<std::string>& a) {
    if (a.empty()) return "missing command";
    std::vector<std::string> subcommands;
    for (const auto& form : Forms()) {
        if (form.words[0] != a[0]) continue;
        if (form.words.size() == 2) {
            if (a.size() < 2 || a[1] != form.words[1]) {
                subcommands.push_back(form.words[1]);
                continue;
            }
        }
        std::string name = form.words.size() == 2 ? a[0] + " " + a[1] : a[0];
        std::size_t given = a.size() - form.words.size();
        if (given < form.arguments.size() - form.optional) return name + ": missing " + form.arguments[given];
        if (given > form.arguments.size())
            return name + ": unexpected argument '" + a[form.words.size() + form.arguments.size()] + "'";
        if (name == "version set" && (a[2].empty() || a[2].find_first_not_of("0123456789.") != std::string::npos))
            return "a version is dot-separated numbers, such as 1.4 or 1.4.2";
        if ((name == "promotion add" || name == "promotion remove") && !IsValidKey(a[2])) return "invalid key: " + a[2];
        return "";
    }
    if (subcommands.empty()) return "unknown command '" + a[0] + "'";
    std::string list;
    for (const auto& sub : subcommands) list += (list.empty() ? "" : ", ") + sub;
    return a.size() < 2 ? a[0] + ": missing what to do (" + list + ")"
                        : a[0] + ": unknown command '" + a[1] + "' (expected " + list + ")";
}

static std::unique_ptr<TreeStore> Open(const ServerConfig& config) {
    std::string error;
    if (config.database.empty() && !MakeDataDir(config, error)) {
        std::cerr << "veltrane-server admin: " << error << "\n";
        return nullptr;
    }
    auto rules = LoadRules(config, error);
    auto store = rules ? OpenStore(DatabaseSetting(config), StoreOptionsOf(config), error) : nullptr;
    if (store) store->UseIndexes(rules->Indexes());
    if (!store) std::cerr << "veltrane-server admin: " << error << "\n";
    return store;
}

static int WriteValue(TreeStore& store, const Path& path, const Json& value) {
    auto tx = store.BeginWrite({path});
    tx->Write(path, Normalize(value));
    tx->Commit();
    return 0;
}

static int Run(TreeStore& store, const std::vector<std::string>& a) {
    auto is = [&](std::size_t n, const char* first, const char* second = nullptr) {
        return a.size() == n && a[0] == first && (!second || a[1] == second);
    };
    if (is(3, "version", "set")) {
        auto parts = a[2];
        if (parts.empty() || parts.find_first_not_of("0123456789.") != std::string::npos)
            return Usage("a version is dot-separated numbers, such as 1.4 or 1.4.2");
        return WriteValue(store, {"version", "android"}, a[2]);
    }
    if (is(2, "version", "show")) {
        std::cout << RenderJson(store.Begin(false)->Read({"version", "android"}), false) << "\n";
        return 0;
    }
    if (is(6, "promotion", "add")) {
        if (!IsValidKey(a[2])) return Usage("invalid key: " + a[2]);
        return WriteValue(store, {"promotion", a[2]}, Json{{"Name", a[3]}, {"Icon", a[4]}, {"Link", a[5]}});
    }
    if (is(2, "promotion", "list")) {
        Json list = store.Begin(false)->Read({"promotion"});
        if (list.is_object())
            for (auto it = list.begin(); it != list.end(); ++it)
                std::cout << it.key() << "\t" << it.value().dump() << "\n";
        return 0;
    }
    if (is(3, "promotion", "remove")) {
        if (!IsValidKey(a[2])) return Usage("invalid key: " + a[2]);
        return WriteValue(store, {"promotion", a[2]}, Json());
    }
    if ((a.size() == 1 || a.size() == 2) && a[0] == "export") {
        std::string text = RenderJson(store.Begin(false)->Read({}), true) + "\n";
        if (a.size() == 1) {
            std::cout << text;
            return 0;
        }
        std::ofstream out(a[1], std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::cerr << "veltrane-server admin: cannot write " << a[1] << "\n";
            return 1;
        }
        return 0;
    }
    if (is(2, "import")) {
        std::ifstream in(a[1], std::ios::binary);
        if (!in) {
            std::cerr << "veltrane-server admin: cannot read " << a[1] << "\n";
            return 1;
        }
        auto tx = store.BeginWrite({Path{}});
        if (auto err = ImportTree(in, *tx)) {
            std::cerr << "veltrane-server admin: " << a[1] << ": " << *err << "\n";
            return 1;  // nothing committed: the tree stays as it was
        }
        tx->Commit();
        return 0;
    }
    if (is(2, "backup")) {
        store.BackupTo(a[1]);
        return 0;
    }
    if (is(2, "restore")) {
        store.RestoreFrom(a[1]);
        return 0;
    }
    if (is(2, "accounts", "list")) {
        for (const auto& acc : store.Begin(false)->ListAccounts())
            std::cout << acc.uid << "\t" << Quote(acc.displayName) << "\t" << acc.createdAtMs << "\t"
                      << acc.lastLoginAtMs << "\n";
        return 0;
    }
    if (is(3, "accounts", "delete")) {
        auto tx = store.BeginWrite({Path{}});  // the player's data anywhere: the whole tree
        if (!ErasePlayer(*tx, a[2])) {
            std::cerr << "veltrane-server admin: no account " << a[2] << "\n";
            return 1;
        }
        tx->Commit();
        return 0;
    }
    if (is(1, "analytics")) {
        std::map<std::string, std::int64_t> perDay;
        auto counts = store.Begin(false)->CountEvents();
        for (const auto& c : counts) perDay[c.day] += c.count;
        for (const auto& [day, total] : perDay) {
            std::cout << day << "\t" << total << "\n";
            for (const auto& c : counts)
                if (c.day == day) std::cout << "  " << c.name << "\t" << c.count << "\n";
        }
        return 0;
    }
    return Usage(a.empty() ? "missing command" : "unknown command '" + a[0] + "'");
}

int RunAdmin(const ServerConfig& config, const std::vector<std::string>& args) {
    // A refused command writes nothing: not even the database file is made for it.
    if (std::string why = CheckCommand(args); !why.empty()) return Usage(why);
    if (args[0] == "restore" && ::access(args[1].c_str(), R_OK) != 0) {
        std::cerr << "veltrane-server admin: cannot read " << args[1] << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    auto store = Open(config);
    if (!store) return 1;
    try {
        int status = Run(*store, args);
        // A backup of an older version, or one made under other rules, gets today's tables and
        // the index rows today's rules declare.
        if (status == 0 && args[0] == "restore") {
            store.reset();
            store = Open(config);
            if (!store) return 1;
        }
        return status;
    } catch (const StoreError& e) {
        std::cerr << "veltrane-server admin: " << e.what() << "\n";
        return 1;
    } catch (const PathTooLong& e) {
        std::cerr << "veltrane-server admin: " << e.what() << "; nothing was written\n";
        return 1;
    }
}

}  // namespace vs
