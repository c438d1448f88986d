#include "core/replay/MovesJournal.h"

namespace veltrane {
namespace {

constexpr std::string_view kJournalMagic = "VLTRMOVS";
/// The layout before the journal: the magic, the refills and the whole replay so far.
constexpr std::string_view kProgressMagic = "VLTRPROG";

void PutU32(std::string& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

uint32_t GetU32(std::string_view b) {
    const auto* u = reinterpret_cast<const uint8_t*>(b.data());
    return u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<uint32_t>(u[3]) << 24);
}

void PutReplay(std::string& out, const Replay& r) {
    const std::vector<uint8_t> bytes = EncodeReplay(r);
    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Replay FactsOf(const Replay& r) {
    Replay facts = r;
    facts.moves.clear();
    facts.finalScore = 0;
    return facts;
}

// The facts that stay for the whole game: the player's binding grows as the game goes (the
// videos watched, the player once signed in), so each entry carries it as it stood then.
bool SameGame(const Replay& a, const Replay& b) {
    return a.seed == b.seed && a.difficulty == b.difficulty && a.daily == b.daily;
}

// Every refill deals three pieces and each move takes one.
bool FillsFit(const MovesJournal::Point& p) { return p.fills <= p.moves / 3 + 1; }

std::optional<MovesJournal> DecodeProgress(std::string_view bytes, std::string& why) {
    const uint32_t fills = GetU32(bytes.substr(kProgressMagic.size()));
    ReplayDecodeResult decoded = DecodeReplay(bytes.substr(kProgressMagic.size() + 4));
    if (!decoded) {
        why = decoded.error;
        return std::nullopt;
    }
    MovesJournal j{std::move(*decoded.replay), {}};
    j.points.push_back({j.replay.moves.size(), j.replay.finalScore, fills});
    if (!FillsFit(j.points.back())) {
        why = "more refills than moves";
        return std::nullopt;
    }
    return j;
}

}  // namespace

std::string MovesJournal::Opening(const Replay& facts, int32_t score, uint32_t fills) {
    std::string out(kJournalMagic);
    std::string opening;
    PutReplay(opening, FactsOf(facts));
    PutU32(out, static_cast<uint32_t>(opening.size()));
    out += opening;
    out += Entry(facts, facts.moves, score, fills);
    return out;
}

std::string MovesJournal::Entry(const Replay& facts, std::span<const ReplayMove> moves, int32_t score, uint32_t fills) {
    Replay step = FactsOf(facts);
    step.moves.assign(moves.begin(), moves.end());
    step.finalScore = score;
    std::string body;
    PutU32(body, fills);
    PutReplay(body, step);
    std::string out;
    PutU32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

std::optional<MovesJournal> MovesJournal::Decode(std::string_view bytes, std::string& why) {
    if (bytes.size() >= kProgressMagic.size() + 4 && bytes.substr(0, kProgressMagic.size()) == kProgressMagic)
        return DecodeProgress(bytes, why);
    if (bytes.size() < kJournalMagic.size() + 4 || bytes.substr(0, kJournalMagic.size()) != kJournalMagic) {
        why = "not a record of moves";
        return std::nullopt;
    }
    bytes.remove_prefix(kJournalMagic.size());
    const uint32_t openingSize = GetU32(bytes);
    bytes.remove_prefix(4);
    if (openingSize > bytes.size()) {
        why = "the opening is cut";
        return std::nullopt;
    }
    ReplayDecodeResult opening = DecodeReplay(bytes.substr(0, openingSize));
    if (!opening || !opening.replay->moves.empty()) {
        why = opening ? "moves in the opening" : opening.error;
        return std::nullopt;
    }
    bytes.remove_prefix(openingSize);
    MovesJournal j{std::move(*opening.replay), {}};
    // Entries up to the first one that does not read whole: only a stop in the middle of an
    // append leaves one, and what follows it was never written.
    while (bytes.size() >= 4) {
        const uint32_t size = GetU32(bytes);
        if (size < 4 || size > bytes.size() - 4) break;
        const std::string_view body = bytes.substr(4, size);
        ReplayDecodeResult step = DecodeReplay(body.substr(4));
        if (!step || !SameGame(*step.replay, j.replay)) break;
        if (j.replay.moves.size() + step.replay->moves.size() > kMaxReplayMoves) break;
        const int32_t score = step.replay->finalScore;
        j.replay.moves.insert(j.replay.moves.end(), step.replay->moves.begin(), step.replay->moves.end());
        const Point point{j.replay.moves.size(), score, GetU32(body)};
        if (!FillsFit(point)) break;
        j.points.push_back(point);
        j.replay.finalScore = score;
        j.replay.binding = step.replay->binding;
        bytes.remove_prefix(4 + size);
    }
    if (j.points.empty()) {
        why = "no whole entry";
        return std::nullopt;
    }
    return j;
}

}  // namespace veltrane
