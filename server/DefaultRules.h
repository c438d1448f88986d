#pragma once

namespace vs {

/// The shipped rules document (default.rules.json).
const char* DefaultRulesText();

}  // namespace vs
