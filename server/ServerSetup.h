#pragma once
// Turning settings into a running context: the store, the rules and the secrets, shared by the
// server and the operator commands.
#include <memory>
#include <string>

#include "server/service/ServerContext.h"

namespace vs {

/// The data folder when none is given: the service's state folder ($STATE_DIRECTORY, set by
/// systemd's StateDirectory=), else the user's XDG state folder; never the current folder. Empty
/// with a reason when there is none.
std::string DefaultDataDir(std::string& error);
/// Makes the data folder (for its user alone) when it is missing; false with a reason.
bool MakeDataDir(const ServerConfig& config, std::string& error);
/// The database setting in effect: the given one, or SQLite in the data folder.
std::string DatabaseSetting(const ServerConfig& config);
/// The database settings of a configuration.
StoreOptions StoreOptionsOf(const ServerConfig& config);
/// Loads the rules file (or the shipped rules); none with a reason.
std::optional<Rules> LoadRules(const ServerConfig& config, std::string& error);
/// Reads the token secret, or makes one (mode 0600) on first start. Never logged.
std::optional<std::string> LoadTokenSecret(const ServerConfig& config, std::string& error);
/// Everything a server needs; none with a one-line reason.
std::unique_ptr<ServerContext> MakeContext(const ServerConfig& config, std::string& error);

}  // namespace vs
