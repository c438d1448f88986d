#pragma once
// The pointing hand of the how-to-play film: white with a dark outline, so it reads on the
// light board and on the dark night background; its fingertip near the top, left of centre.
namespace veltrane::howtogen {

inline constexpr const char* kHandSprite = "howto_hand";
inline constexpr const char* kHandSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<g fill="#fff" stroke="#3a2a22" stroke-width="3.5" stroke-linejoin="round">)"
    R"(<path d="M30,44 L30,11 C30,3 45,3 45,11 L45,44 L48,44 L48,38 C48,31 61,31 61,38 L61,46 L63,46 L63,42 C63,35 75,35 75,42 L75,50 L76,50 C76,44 88,44 88,51 L88,70 C88,86 78,96 62,96 L50,96 C38,96 31,90 26,82 L14,62 C10,55 19,49 25,55 L30,61 Z"/>)"
    R"(</g>)"
    R"(<path fill="none" stroke="#3a2a22" stroke-width="2.5" stroke-linecap="round" d="M48,44 L48,58 M61,46 L61,60 M75,50 L75,62"/>)"
    R"(</svg>)";

}  // namespace veltrane::howtogen
