#pragma once
// The addresses the share buttons open: mail links and the web share pages, with their texts
// escaped as each needs.
#include <string>

#include "engagement/GameLinks.h"

namespace rt {
class World;
}

namespace veltrane {

/// "mailto:" recipient "?subject=" … "&body=" …, subject and body mail-escaped.
std::string MailUrl(const std::string& recipient, const std::string& subject, const std::string& body);

/// The support mail's subject: "Veltrane - Feedback - " and the signed-in player's id, or
/// "anonymous" when nobody is signed in.
std::string FeedbackSubject(rt::World& world);

/// The subject of the support mail, read before the event is counted, then the event
/// "SendEmail", then the mail link to the support address with an empty body.
std::string SupportMailUrl(rt::World& world, const GameLinks& links);

}  // namespace veltrane
