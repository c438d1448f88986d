#pragma once
// The escaping of texts put into web addresses and mail links.
//
// Plain escaping works on the UTF-8 bytes: a space becomes "+"; control bytes, bytes above
// 0x7E and the 25 reserved characters  @ & ; : < > = ? " ' / \ ! # % + $ , { } | ^ [ ] `
// become "%" and two lower-case hex digits; every other byte stays. It serves the parameters
// of the web share pages, where "+" reads as a space.
//
// Mail escaping is the plain escaping with every "+" then written "%20", because mail programs
// take "+" literally; a plus sign of the text is "%2b" by then and stays one.
#include <string>
#include <string_view>

namespace veltrane {

std::string PlainEscape(std::string_view text);
std::string MailEscape(std::string_view text);

}  // namespace veltrane
