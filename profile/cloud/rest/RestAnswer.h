#pragma once
// Reading what the online service answered, which is outside input: a body is parsed only
// when its nesting is shallow, error texts are cut short and freed of control characters
// before they reach a log line.
#include <string>

#include <nlohmann/json.hpp>

#include "profile/cloud/rest/HttpClient.h"

namespace veltrane::cloud {

/// Deepest nesting of arrays and objects accepted in an answer.
inline constexpr int kMaxAnswerNesting = 64;

/// Parses a JSON answer; false with a message when it is malformed or nested too deep.
bool ParseAnswer(const std::string& body, nlohmann::json& out, std::string& error);

/// The service's error code or text: the "error" string of a database answer, or the
/// leading word of "error"."message" of an account answer; empty when there is none.
std::string ServiceError(const HttpResponse& r);

/// A line for the log about a failed request: the transport failure, or the status and the
/// service's error text.
std::string FailureText(const HttpResponse& r);

/// At most `maxChars` bytes of `text`, control characters replaced by spaces.
std::string LogSafe(const std::string& text, std::size_t maxChars = 200);

}  // namespace veltrane::cloud
