#pragma once
// Operator commands that work on the database directly (the server may be running).
#include <string>
#include <vector>

#include "server/service/ServerConfig.h"

namespace vs {

/// Runs "admin <command> …"; returns the exit status (2 for a usage error).
int RunAdmin(const ServerConfig& config, const std::vector<std::string>& args);
extern const char* kAdminUsage;

}  // namespace vs
