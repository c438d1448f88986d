#include "server/admin/TreeImport.h"

#include "server/dialect/Body.h"

namespace vs {

namespace {

// Entries this deep are built whole (so that ".value" and the like mean what they mean in a
// request) and written one at a time; what lies above them is walked as it comes.
constexpr std::size_t kEntryDepth = 2;
constexpr std::size_t kMaxNesting = 32;  // as a request body

bool KeysValid(const Json& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string& k = it.key();
            if (!IsValidKey(k) && k != ".priority" && k != ".value" && k != ".sv") return false;
            if (!KeysValid(it.value())) return false;
        }
    } else if (value.is_array()) {
        for (const auto& child : value)
            if (!KeysValid(child)) return false;
    }
    return true;
}

class ImportReader : public nlohmann::json_sax<Json> {
public:
    explicit ImportReader(TreeTransaction& t) : tx(t) {}
    std::string error;

    bool null() override { return Value(Json()); }
    bool boolean(bool v) override { return Value(Json(v)); }
    bool number_integer(number_integer_t v) override { return Value(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Value(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Value(Json(v)); }
    bool string(string_t& v) override { return Value(Json(std::move(v))); }
    bool binary(binary_t&) override { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        if (skipping) return true;
        if (!stack.empty()) {
            pendingKey = std::move(k);
            return true;
        }
        if (k == ".priority") {
            skipNext = true;  // a priority: nothing stores it
            return true;
        }
        if (!IsValidKey(k))
            return Fail("invalid key \"" + k + "\" at " + DisplayPath(path) +
                        ": keys can't be empty or contain $ # [ ] / or ., and a value above the entries "
                        "can't be a .value or .sv");
        path.push_back(std::move(k));
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        return Fail("not valid JSON (at byte " + std::to_string(position) + ")");
    }

private:
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
    // The path of the value starting now, inside an array above the entries.
    void NextInArray() {
        if (!frames.empty() && frames.back().array) path.push_back(std::to_string(frames.back().nextIndex++));
    }
    // The value at `path` is complete: written, and the path steps back to its parent.
    bool Emit(const Json& value) {
        if (!KeysValid(value)) return Fail("invalid key below " + DisplayPath(path));
        Json stored = Normalize(value);
        if (!stored.is_null()) {
            try {
                tx.Write(path, stored);
            } catch (const PathTooLong& e) {
                return Fail(e.what());
            }
        }
        if (!path.empty()) path.pop_back();
        return true;
    }
    bool Value(Json v) {
        if (skipping) return true;
        if (skipNext) {
            skipNext = false;
            return true;
        }
        if (!stack.empty()) {
            Attach(std::move(v));
            return true;
        }
        NextInArray();
        return Emit(v);
    }
    void Attach(Json v, bool open = false) {
        Json& top = *stack.back();
        Json* placed = top.is_array() ? &(top.push_back(std::move(v)), top.back()) : &(top[pendingKey] = std::move(v));
        if (open) stack.push_back(placed);
    }
    bool Open(Json container) {
        if (++nesting > kMaxNesting) return Fail("nested deeper than " + std::to_string(kMaxNesting));
        if (skipping || skipNext) {
            skipNext = false;
            ++skipping;
            return true;
        }
        if (!stack.empty()) {
            Attach(std::move(container), true);
            return true;
        }
        NextInArray();
        if (path.size() >= kEntryDepth) {
            entry = std::move(container);
            stack.push_back(&entry);
            return true;
        }
        frames.push_back({container.is_array(), 0});
        return true;
    }
    bool Close() {
        --nesting;
        if (skipping) {
            --skipping;
            return true;
        }
        if (!stack.empty()) {
            stack.pop_back();
            if (!stack.empty()) return true;
            Json done = std::move(entry);
            entry = Json();
            return Emit(done);
        }
        frames.pop_back();
        if (!path.empty()) path.pop_back();
        return true;
    }

    TreeTransaction& tx;
    struct Frame {
        bool array;
        std::size_t nextIndex;
    };
    Path path;                  // where the value being read goes
    std::vector<Frame> frames;  // the containers above the entries being walked
    Json entry;                 // the entry being built
    std::vector<Json*> stack;   // its open containers
    std::string pendingKey;
    std::size_t nesting = 0;
    int skipping = 0;  // inside a skipped value: how deep
    bool skipNext = false;
};

}  // namespace

std::optional<std::string> ImportTree(std::istream& in, TreeTransaction& tx) {
    tx.Write({}, Json());
    ImportReader reader(tx);
    const bool ok = Json::sax_parse(in, &reader, nlohmann::json::input_format_t::json, true);
    if (ok && reader.error.empty()) return std::nullopt;
    return reader.error.empty() ? std::string("not valid JSON") : reader.error;
}

}  // namespace vs
