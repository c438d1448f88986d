#include "tools/sim/SimScript.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "core/deck/DeckLayout.h"
#include "core/flow/Parameters.h"
#include "runtime/JsonLimits.h"

namespace veltrane::sim {
namespace {

using Json = nlohmann::json;

// Not derived from std::exception, so ParseSimScript can show these messages as they are and put a
// prefix before those of the libraries.
struct Bad {
    std::string what;
};

// Refuses floats, even whole ones such as 3.0. The upper bound must not be negative, since it is
// compared as unsigned: 18446744073709551615 read as signed would be -1, which is a permitted move
// coordinate.
int Int(const Json& j, const std::string& where, int lo, int hi) {
    if (!j.is_number_integer()) throw Bad{where + " must be an integer"};
    const std::string range = ", outside " + std::to_string(lo) + ".." + std::to_string(hi);
    // Unsigned beyond int64 would wrap to a small negative number if read as signed.
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(hi))
        throw Bad{where + " is " + std::to_string(j.get<uint64_t>()) + range};
    const auto v = j.get<int64_t>();
    if (v < lo || v > hi) throw Bad{where + " is " + std::to_string(v) + range};
    return static_cast<int>(v);
}

const Json& Array(const Json& j, const std::string& where) {
    if (!j.is_array()) throw Bad{where + " must be an array"};
    return j;
}

}  // namespace

SimScriptResult ParseSimScript(const std::string& text) {
    SimScriptResult result;
    std::string why;
    auto parsed = rt::ParseJson<Json>(text, {kMaxScriptBytes, 8}, why);
    if (!parsed) {
        result.error = "the script is not usable: " + why;
        return result;
    }
    const Json& j = *parsed;
    try {
        if (!j.is_object()) throw Bad{"the script must be a JSON object"};
        SimScript s;
        auto d = j.find("difficulty");
        if (d == j.end() || !d->is_string()) throw Bad{"\"difficulty\" must be \"Easy\", \"Normal\" or \"Hard\""};
        auto difficulty = ParseDifficulty(d->get<std::string>());
        if (!difficulty) throw Bad{"unknown difficulty \"" + d->get<std::string>() + "\""};
        s.difficulty = *difficulty;
        const int size = Parameters::baseSize(s.difficulty);
        const int top = Parameters::Defaults().targetValue - 1;

        if (auto it = j.find("score"); it != j.end())
            s.score = Int(*it, "\"score\"", 0, std::numeric_limits<int32_t>::max());
        if (auto it = j.find("rotations"); it != j.end()) s.rotations = Int(*it, "\"rotations\"", -1000000, 1000000);
        if (auto it = j.find("board"); it != j.end()) {
            std::vector<SimCell> cells;
            std::vector<bool> taken(static_cast<size_t>(size * size), false);
            for (const Json& c : Array(*it, "\"board\"")) {
                const std::string where = "board entry " + std::to_string(cells.size());
                if (!c.is_array() || c.size() != 3) throw Bad{where + " must be [posx, posy, value]"};
                SimCell cell{Int(c[0], where + " posx", 0, size - 1), Int(c[1], where + " posy", 0, size - 1),
                             Int(c[2], where + " value", 1, top)};
                auto t = taken[static_cast<size_t>(cell.posy * size + cell.posx)];
                if (t) throw Bad{where + " names a cell that is already given"};
                t = true;
                cells.push_back(cell);
            }
            s.board = std::move(cells);
        }
        if (auto it = j.find("decks"); it != j.end()) {
            const Json& list = Array(*it, "\"decks\"");
            if (list.size() != 3) throw Bad{"\"decks\" must hold three entries"};
            std::vector<SimDeck> decks;
            for (size_t i = 0; i < 3; ++i) {
                const std::string where = "deck " + std::to_string(i);
                const Json& e = list[i];
                if (!e.is_object()) throw Bad{where + " must be an object"};
                SimDeck deck;
                if (!e.empty()) {
                    if (!e.contains("type") || !e.contains("values"))
                        throw Bad{where + " needs \"type\" and \"values\""};
                    deck.type = Int(e["type"], where + " type", 0, 9);
                    for (const Json& v : Array(e["values"], where + " values"))
                        deck.values.push_back(Int(v, where + " value", 1, top));
                    if (deck.values.size() != DeckLayout::CellPositions(deck.type).size())
                        throw Bad{where + " needs " + std::to_string(DeckLayout::CellPositions(deck.type).size()) +
                                  " values for type " + std::to_string(deck.type)};
                }
                decks.push_back(std::move(deck));
            }
            s.decks = std::move(decks);
        }
        if (auto it = j.find("moves"); it != j.end()) {
            for (const Json& m : Array(*it, "\"moves\"")) {
                const std::string where = "move " + std::to_string(s.moves.size());
                if (!m.is_object()) throw Bad{where + " must be an object"};
                for (const char* key : {"deck", "x", "y"})
                    if (!m.contains(key)) throw Bad{where + " needs \"" + key + "\""};
                s.moves.push_back({Int(m["deck"], where + " deck", 0, 2),
                                   Int(m["x"], where + " x", -kMaxMoveOffset, kMaxMoveOffset),
                                   Int(m["y"], where + " y", -kMaxMoveOffset, kMaxMoveOffset),
                                   m.contains("rotation") ? Int(m["rotation"], where + " rotation", 0, 3) : 0});
            }
        }
        result.script = std::move(s);
    } catch (const Bad& bad) {
        result.error = bad.what;
    } catch (const std::exception& e) {
        result.error = std::string("the script cannot be read: ") + e.what();
    }
    return result;
}

}  // namespace veltrane::sim
