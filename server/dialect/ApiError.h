#pragma once
// An answer of the database other than success: an HTTP status and the dialect's error text.
#include <string>

namespace vs {

struct ApiError {
    int status = 400;
    std::string message;
};

// The dialect's error texts, byte for byte as clients know them.
namespace errors {
inline constexpr const char* kPermissionDenied = "Permission denied";
inline constexpr const char* kTokenExpired = "Auth token is expired";
inline constexpr const char* kBadToken = "Could not parse auth token.";
inline constexpr const char* kBadJson = "Invalid data; couldn't parse JSON object, array, or value.";
inline constexpr const char* kPatchNotObject =
    "Invalid data; couldn't parse JSON object. Are you sending a JSON object with valid key names?";
inline constexpr const char* kInvalidPath = "Invalid path: Invalid token in path";
inline constexpr const char* kPathTooDeep =
    "Invalid path: Path specified exceeds the maximum depth that can be written (32).";
inline constexpr const char* kWriteTooBig =
    "WRITE_TOO_BIG: Data to write exceeds the maximum size that can be modified with a single request.";
inline constexpr const char* kReadTooBig =
    "Data requested exceeds the maximum size that can be accessed with a single request.";
inline constexpr const char* kOrderByMissing = "orderBy must be defined when other query parameters are defined";
inline constexpr const char* kOrderByInvalid = "orderBy must be a valid JSON encoded path";
inline constexpr const char* kUnsupportedMethod = "Unsupported request type";
inline constexpr const char* kNoJsonSuffix = "Append .json to your URL to use the REST API.";
inline std::string QueryValueTooLong(const std::string& name) {
    return "Invalid query string: the value of " + name + " is too long.";
}
}  // namespace errors

}  // namespace vs
