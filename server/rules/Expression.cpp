#include "server/rules/Expression.h"

#include "server/dialect/Body.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <regex>
#include <stdexcept>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace vs {

namespace {

// The one exception type the lexer, parser and evaluator throw themselves. Expression::Evaluate
// catches only this and Json::exception, so an error of another type raised during evaluation has
// to be converted first, as matches does with std::regex_error.
struct RuleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Tok { End, Ident, Number, String, Regex, Op };

struct Token {
    Tok kind = Tok::End;
    std::string text;
    double number = 0;
};

}  // namespace

// One node of the parsed tree; which fields count depends on kind. A new node is a Literal holding
// null, which is why the parser builds literals without setting kind. Nodes are shared as pointers
// to const, so copies of an Expression can use the same tree.
struct ExprNode {
    enum Kind { Literal, Variable, Member, Call, Unary, Binary, Ternary, Array, RegexLit } kind = Literal;
    Json literal;
    std::string name;                                   // variable, member, operator, regex source
    // For a.b, args holds a; for a[b] it holds a and b, with an empty name; for a.f(x) it holds a
    // and x.
    std::vector<std::shared_ptr<const ExprNode>> args;  // operands, or target then call arguments
};

namespace {

using NodePtr = std::shared_ptr<const ExprNode>;

class Lexer {
public:
    explicit Lexer(std::string_view src) : s(src) {}

    std::vector<Token> Run() {
        std::vector<Token> out;
        while (true) {
            while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
            if (pos >= s.size()) break;
            char c = s[pos];
            if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$') {
                std::size_t start = pos;
                while (pos < s.size() &&
                       (std::isalnum(static_cast<unsigned char>(s[pos])) || s[pos] == '_' || s[pos] == '$'))
                    ++pos;
                out.push_back({Tok::Ident, std::string(s.substr(start, pos - start))});
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                std::size_t start = pos;
                while (pos < s.size() && (std::isdigit(static_cast<unsigned char>(s[pos])) || s[pos] == '.')) ++pos;
                Token t{Tok::Number, std::string(s.substr(start, pos - start))};
                try {
                    t.number = std::stod(t.text);
                } catch (const std::exception&) {
                    throw RuleError("bad number " + t.text);
                }
                out.push_back(t);
            } else if (c == '\'' || c == '"') {
                out.push_back({Tok::String, ReadString(c)});
            } else if (c == '/' && !out.empty() && out.back().kind == Tok::Op && out.back().text == "(") {
                // A slash opens a regular expression only right after an opening parenthesis, as
                // in matches(/^a/); anywhere else, as in a / b, it falls through to the operator
                // table as division.
                ++pos;
                std::string re;
                while (pos < s.size() && s[pos] != '/') {
                    if (s[pos] == '\\' && pos + 1 < s.size()) re += s[pos++];
                    re += s[pos++];
                }
                if (pos >= s.size()) throw RuleError("unterminated regular expression");
                ++pos;
                std::string flags;
                while (pos < s.size() && std::isalpha(static_cast<unsigned char>(s[pos]))) flags += s[pos++];
                // The flag travels as the first character of the text: /ab/i becomes iab and /ab/
                // becomes -ab. The matches method strips it off again.
                out.push_back({Tok::Regex, flags == "i" ? "i" + re : "-" + re});
            } else {
                // Longer operators come before their own prefixes, because the first hit wins:
                // with < ahead of <=, the text a <= b would give < and then fail on the lone =.
                static const char* ops[] = {"===", "!==", "==", "!=", "<=", ">=", "&&", "||", "<", ">", "!", "+",
                                            "-",   "*",   "/",  "%",  "?",  ":",  "(",  ")",  "[", "]", ",", "."};
                bool found = false;
                for (const char* op : ops) {
                    std::string_view o(op);
                    if (s.substr(pos, o.size()) == o) {
                        out.push_back({Tok::Op, std::string(o)});
                        pos += o.size();
                        found = true;
                        break;
                    }
                }
                if (!found) throw RuleError(std::string("unexpected character '") + c + "'");
            }
        }
        out.push_back({Tok::End, ""});
        return out;
    }

private:
    // Called with pos on the opening quote and leaves it just past the closing one. After a
    // backslash, n and t become newline and tab and any other character stands for itself, so an
    // escaped quote doesn't end the string.
    std::string ReadString(char quote) {
        ++pos;
        std::string out;
        while (pos < s.size() && s[pos] != quote) {
            char c = s[pos++];
            if (c == '\\' && pos < s.size()) {
                char e = s[pos++];
                switch (e) {
                    case 'n': out += '\n'; break;
                    case 't': out += '\t'; break;
                    default: out += e; break;
                }
            } else {
                out += c;
            }
        }
        if (pos >= s.size()) throw RuleError("unterminated string");
        ++pos;
        return out;
    }

    std::string_view s;
    std::size_t pos = 0;
};

// ParseTernary calls ParseBinary, which calls ParseUnary, then ParsePostfix, then ParsePrimary;
// the later a method comes in that chain, the tighter its syntax binds. A parser serves a single
// parse, since pos is never reset.
class Parser {
public:
    explicit Parser(std::vector<Token> t) : tokens(std::move(t)) {}

    NodePtr ParseAll() {
        NodePtr e = ParseTernary();
        if (Peek().kind != Tok::End) throw RuleError("unexpected '" + Peek().text + "'");
        return e;
    }

private:
    // The index stays in range because the list ends with End and pos moves only past a token
    // already seen to be of another kind.
    const Token& Peek() const { return tokens[pos]; }
    bool IsOp(const char* op) const { return Peek().kind == Tok::Op && Peek().text == op; }
    bool Accept(const char* op) {
        if (!IsOp(op)) return false;
        ++pos;
        return true;
    }
    void Expect(const char* op) {
        if (!Accept(op)) throw RuleError(std::string("expected '") + op + "'");
    }

    // Counts the recursion that is open at the moment and undoes it on scope exit. ParseTernary
    // and ParseUnary both take one, so each pair of parentheses costs two: 31 nested pairs around
    // a name reach exactly 64, and a 32nd is refused.
    struct DepthGuard {
        explicit DepthGuard(int& d) : depth(d) {
            if (++depth > 64) throw RuleError("expression nested too deeply");
        }
        ~DepthGuard() { --depth; }
        int& depth;
    };

    static NodePtr Make(ExprNode::Kind kind, std::string name, std::vector<NodePtr> args) {
        auto n = std::make_shared<ExprNode>();
        n->kind = kind;
        n->name = std::move(name);
        n->args = std::move(args);
        return n;
    }

    NodePtr ParseTernary() {
        DepthGuard guard(depth);
        NodePtr cond = ParseBinary(0);
        if (Accept("?")) {
            // Both branches are parsed as full ternaries, so a ? b : c ? d : e groups as a ? b :
            // (c ? d : e).
            NodePtr a = ParseTernary();
            Expect(":");
            NodePtr b = ParseTernary();
            return Make(ExprNode::Ternary, "?", {cond, a, b});
        }
        return cond;
    }

    static int Precedence(const std::string& op) {
        if (op == "||") return 1;
        if (op == "&&") return 2;
        if (op == "==" || op == "!=" || op == "===" || op == "!==") return 3;
        if (op == "<" || op == "<=" || op == ">" || op == ">=") return 4;
        if (op == "+" || op == "-") return 5;
        if (op == "*" || op == "/" || op == "%") return 6;
        return -1;
    }

    // Precedence climbing: takes operators of at least minPrec and leaves weaker ones to the
    // caller. In 1 + 2 * 3, the + (5) asks for a right side at level 6, which takes in 2 * 3.
    NodePtr ParseBinary(int minPrec) {
        NodePtr left = ParseUnary();
        while (Peek().kind == Tok::Op) {
            int prec = Precedence(Peek().text);
            if (prec < 0 || prec < minPrec) break;
            std::string op = tokens[pos++].text;
            // Asking for prec + 1 makes equal operators group to the left: in 9 - 3 - 2 the right
            // side of the first minus stops at 3, and the loop then builds (9 - 3) - 2.
            NodePtr right = ParseBinary(prec + 1);
            left = Make(ExprNode::Binary, op, {left, right});
        }
        return left;
    }

    NodePtr ParseUnary() {
        DepthGuard guard(depth);
        if (Accept("!")) return Make(ExprNode::Unary, "!", {ParseUnary()});
        if (Accept("-")) return Make(ExprNode::Unary, "-", {ParseUnary()});
        return ParsePostfix();
    }

    // Wraps the expression so far in one node for each suffix, so in a.b.c() the call's target is
    // the node for a.b. A call needs a name after a dot; a bare f(x) is left at the parenthesis
    // and ends in an error.
    NodePtr ParsePostfix() {
        NodePtr e = ParsePrimary();
        while (true) {
            if (Accept(".")) {
                if (Peek().kind != Tok::Ident) throw RuleError("expected a name after '.'");
                std::string name = tokens[pos++].text;
                if (Accept("(")) {
                    std::vector<NodePtr> args{e};
                    if (!IsOp(")")) {
                        do args.push_back(ParseTernary());
                        while (Accept(","));
                    }
                    Expect(")");
                    e = Make(ExprNode::Call, name, std::move(args));
                } else {
                    e = Make(ExprNode::Member, name, {e});
                }
            } else if (Accept("[")) {
                NodePtr index = ParseTernary();
                Expect("]");
                e = Make(ExprNode::Member, "", {e, index});
            } else {
                return e;
            }
        }
    }

    NodePtr ParsePrimary() {
        const Token& t = Peek();
        switch (t.kind) {
            case Tok::Number: {
                ++pos;
                auto n = std::make_shared<ExprNode>();
                n->literal = t.number;
                return n;
            }
            case Tok::String: {
                ++pos;
                auto n = std::make_shared<ExprNode>();
                n->literal = t.text;
                return n;
            }
            case Tok::Regex: {
                ++pos;
                return Make(ExprNode::RegexLit, t.text, {});
            }
            case Tok::Ident: {
                ++pos;
                auto n = std::make_shared<ExprNode>();
                // To the lexer, true, false and null are ordinary identifiers. They become
                // literals only here, so after a dot they still work as member names.
                if (t.text == "true" || t.text == "false")
                    n->literal = t.text == "true";
                else if (t.text == "null")
                    n->literal = nullptr;
                else {
                    n->kind = ExprNode::Variable;
                    n->name = t.text;
                }
                return n;
            }
            case Tok::Op:
                if (Accept("(")) {
                    NodePtr e = ParseTernary();
                    Expect(")");
                    return e;
                }
                if (Accept("[")) {
                    std::vector<NodePtr> items;
                    if (!IsOp("]")) {
                        do items.push_back(ParseTernary());
                        while (Accept(","));
                    }
                    Expect("]");
                    return Make(ExprNode::Array, "[", std::move(items));
                }
                break;
            case Tok::End: break;
        }
        throw RuleError(t.kind == Tok::End ? "unexpected end of expression" : "unexpected '" + t.text + "'");
    }

    std::vector<Token> tokens;
    std::size_t pos = 0;
    int depth = 0;
};

// A runtime value: JSON primitives and arrays, or a snapshot of the tree.
struct Value {
    // A snapshot holds only a side and a path; nothing is read until a method such as val() or
    // exists() asks for it, so child() and parent() cost no tree access.
    enum Kind { Plain, Snapshot } kind = Plain;
    Json plain;
    bool isNew = false;  // snapshot of the tree after the write
    Path path;
};

class Evaluator {
public:
    Evaluator(const Path& loc, const std::map<std::string, std::string>& b, const RuleContext& c)
        : location(loc), bindings(b), context(c) {}

    // Computes a node's value from its operands, except that &&, || and ?: skip the operands they
    // don't need. A thrown error passes up through all enclosing nodes, so neither ! nor || can
    // turn a failed part into true.
    Value Eval(const ExprNode& n) {
        switch (n.kind) {
            case ExprNode::Literal: return Plain(n.literal);
            case ExprNode::RegexLit: return Plain(n.name);
            case ExprNode::Variable: return Variable(n.name);
            case ExprNode::Array: {
                Json arr = Json::array();
                for (const auto& a : n.args) arr.push_back(PlainOf(Eval(*a)));
                return Plain(arr);
            }
            case ExprNode::Unary: {
                Value v = Eval(*n.args[0]);
                if (n.name == "!") return Plain(!Truth(v));
                const Json& j = PlainOf(v);
                if (!j.is_number()) throw RuleError("'-' needs a number");
                return Plain(-j.get<double>());
            }
            case ExprNode::Ternary: return Truth(Eval(*n.args[0])) ? Eval(*n.args[1]) : Eval(*n.args[2]);
            case ExprNode::Binary: return Binary(n);
            case ExprNode::Member: return Member(n);
            case ExprNode::Call: return Call(n);
        }
        throw RuleError("bad expression");
    }

    // Accepts only real booleans; null, 0 or a string is an error rather than false. A rule of
    // just auth therefore fails even when a user is signed in, and has to be written as auth !=
    // null.
    static bool Truth(const Value& v) {
        if (v.kind != Value::Plain || !v.plain.is_boolean()) throw RuleError("a rule must give a boolean");
        return v.plain.get<bool>();
    }

private:
    static Value Plain(Json j) {
        Value v;
        v.plain = std::move(j);
        return v;
    }
    // Keeps snapshots out of operators, lists and arguments: data == 1 is an error and data.val()
    // == 1 is needed. The result refers into v, so a caller that passes a temporary must copy it
    // within the same statement.
    static const Json& PlainOf(const Value& v) {
        if (v.kind != Value::Plain) throw RuleError("a snapshot is not a value; use val()");
        return v.plain;
    }

    Json Read(const Value& snap) const {
        const TreeReader& reader = snap.isNew ? context.newData : context.data;
        if (!reader) throw RuleError("newData is not available here");
        return reader(snap.path);
    }

    Value Variable(const std::string& name) {
        if (name == "auth") return Plain(context.auth);
        if (name == "now") return Plain(context.nowMs);
        if (name == "data" || name == "newData" || name == "root") {
            Value v;
            v.kind = Value::Snapshot;
            v.isNew = name == "newData";
            if (v.isNew && !context.newData) throw RuleError("newData is not available here");
            if (name != "root") v.path = location;
            return v;
        }
        if (!name.empty() && name[0] == '$') {
            // Binding names include the dollar sign, matching the wildcard keys that Rules stores.
            auto it = bindings.find(name);
            if (it != bindings.end()) return Plain(it->second);
        }
        throw RuleError("unknown variable " + name);
    }

    // Returns a negative, zero or positive number. Strings compare by bytes, so 'Z' sorts before
    // 'a' and '10' before '9'.
    static int Compare(const Json& a, const Json& b) {
        if (a.is_number() && b.is_number()) {
            double x = a.get<double>(), y = b.get<double>();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        if (a.is_string() && b.is_string())
            return a.get_ref<const std::string&>().compare(b.get_ref<const std::string&>());
        throw RuleError("comparison needs two numbers or two strings");
    }

    Value Binary(const ExprNode& n) {
        const std::string& op = n.name;
        // The right side is evaluated only if needed, which lets auth != null && auth.uid == $uid
        // run for a signed-out request: reading uid from null would be an error.
        if (op == "&&") return Plain(Truth(Eval(*n.args[0])) && Truth(Eval(*n.args[1])));
        if (op == "||") return Plain(Truth(Eval(*n.args[0])) || Truth(Eval(*n.args[1])));
        Json a = PlainOf(Eval(*n.args[0]));
        Json b = PlainOf(Eval(*n.args[1]));
        if (op == "==" || op == "===" || op == "!=" || op == "!==") {
            bool equal;
            if (a.is_number() && b.is_number())
                equal = a.get<double>() == b.get<double>();
            else
                equal = a == b;
            // Here == and === give the same result, as do != and !==. Values of different types
            // are unequal rather than an error, so 1 == '1' is false.
            return Plain(op[0] == '=' ? equal : !equal);
        }
        if (op == "<") return Plain(Compare(a, b) < 0);
        if (op == "<=") return Plain(Compare(a, b) <= 0);
        if (op == ">") return Plain(Compare(a, b) > 0);
        if (op == ">=") return Plain(Compare(a, b) >= 0);
        if (op == "+" && a.is_string() && b.is_string()) return Plain(a.get<std::string>() + b.get<std::string>());
        if (!a.is_number() || !b.is_number()) throw RuleError("arithmetic needs numbers");
        double x = a.get<double>(), y = b.get<double>();
        if (op == "+") return Plain(x + y);
        if (op == "-") return Plain(x - y);
        if (op == "*") return Plain(x * y);
        if (y == 0) throw RuleError("division by zero");
        if (op == "/") return Plain(x / y);
        // fmod keeps the sign of the left operand: -7 % 3 gives -1.
        return Plain(std::fmod(x, y));
    }

    // Counts UTF-16 units in UTF-8 text by looking at lead bytes: continuation bytes (10xxxxxx)
    // add nothing, other bytes add one, and the lead byte of a four-byte sequence adds a second.
    // The bytes C3 A9 count 1, and F0 9F 98 80 count 2.
    static std::size_t Utf16Length(const std::string& s) {
        std::size_t n = 0;
        for (unsigned char c : s) {
            if ((c & 0xC0) != 0x80) ++n;
            if ((c & 0xF8) == 0xF0) ++n;  // a supplementary character is two units
        }
        return n;
    }

    // The longest run of combining marks (non-spacing or enclosing): what one character
    // carries above and below it. Malformed bytes end a run.
    static std::size_t MostMarksOnOneCharacter(const std::string& s) {
        std::size_t most = 0, run = 0;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
        const auto length = static_cast<std::int32_t>(s.size());
        for (std::int32_t i = 0; i < length;) {
            UChar32 c;
            U8_NEXT(bytes, i, length, c);
            run = c >= 0 && (U_GET_GC_MASK(c) & (U_GC_MN_MASK | U_GC_ME_MASK)) ? run + 1 : 0;
            most = std::max(most, run);
        }
        return most;
    }

    // Handles both a.b and a[b]. A missing member of an object gives null, so auth.token.admin ==
    // true is simply false when the token lacks that claim, but asking null or a number for a
    // member is an error.
    Value Member(const ExprNode& n) {
        Value target = Eval(*n.args[0]);
        const Json& t = PlainOf(target);
        std::string name = n.name;
        if (n.args.size() > 1) {
            Json index = PlainOf(Eval(*n.args[1]));
            if (!index.is_string()) throw RuleError("member names are strings");
            name = index.get<std::string>();
        }
        if (name == "length" && t.is_string()) return Plain(Utf16Length(t.get_ref<const std::string&>()));
        if (name == "length" && t.is_array()) return Plain(t.size());
        if (t.is_object()) {
            auto it = t.find(name);
            return Plain(it == t.end() ? Json() : *it);
        }
        throw RuleError("no member " + name);
    }

    Value Call(const ExprNode& n) {
        Value target = Eval(*n.args[0]);
        std::vector<Json> args;
        for (std::size_t i = 1; i < n.args.size(); ++i) args.push_back(PlainOf(Eval(*n.args[i])));
        if (target.kind == Value::Snapshot) return SnapshotCall(target, n.name, args);
        const Json& t = target.plain;
        if (!t.is_string()) throw RuleError("no method " + n.name);
        const std::string& s = t.get_ref<const std::string&>();
        auto arg = [&](std::size_t i) -> const std::string& {
            if (i >= args.size() || !args[i].is_string()) throw RuleError(n.name + " needs a string argument");
            return args[i].get_ref<const std::string&>();
        };
        if (n.name == "contains") return Plain(s.find(arg(0)) != std::string::npos);
        if (n.name == "beginsWith") return Plain(s.rfind(arg(0), 0) == 0);
        if (n.name == "endsWith") {
            const std::string& e = arg(0);
            return Plain(s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0);
        }
        if (n.name == "toLowerCase" || n.name == "toUpperCase") {
            std::string out = s;
            for (char& c : out)
                c = static_cast<char>(n.name == "toLowerCase" ? std::tolower(static_cast<unsigned char>(c))
                                                              : std::toupper(static_cast<unsigned char>(c)));
            return Plain(out);
        }
        if (n.name == "replace") {
            const std::string& from = arg(0);
            const std::string& to = arg(1);
            if (from.empty()) return Plain(s);
            std::string out;
            std::size_t pos = 0, hit;
            while ((hit = s.find(from, pos)) != std::string::npos) {
                out.append(s, pos, hit - pos);
                out += to;
                pos = hit + from.size();
            }
            out.append(s, pos);
            return Plain(out);
        }
        if (n.name == "marksPerCharacter") return Plain(MostMarksOnOneCharacter(s));
        if (n.name == "matches") {
            const std::string& re = arg(0);
            // Long subjects are refused rather than risk the matcher's recursion depth.
            if (s.size() > 4096 || re.empty()) throw RuleError("matches: subject too long");
            auto flags = std::regex::ECMAScript;
            if (re[0] == 'i') flags |= std::regex::icase;
            try {
                return Plain(std::regex_search(s, std::regex(re.substr(1), flags)));
            } catch (const std::regex_error&) {
                throw RuleError("bad regular expression");
            }
        }
        throw RuleError("no method " + n.name);
    }

    // The child and parent methods return a new snapshot on the same side of the write, without
    // checking that anything is there.
    Value SnapshotCall(const Value& snap, const std::string& name, const std::vector<Json>& args) {
        auto childPath = [&](const Json& arg) {
            if (!arg.is_string()) throw RuleError("child paths are strings");
            auto rel = ParseRelativePath(arg.get_ref<const std::string&>());
            if (!rel) throw RuleError("invalid child path");
            return Concat(snap.path, *rel);
        };
        if (name == "child") {
            if (args.size() != 1) throw RuleError("child takes one path");
            Value v = snap;
            v.path = childPath(args[0]);
            return v;
        }
        if (name == "parent") {
            if (snap.path.empty()) throw RuleError("the root has no parent");
            Value v = snap;
            v.path.pop_back();
            return v;
        }
        if (name == "val") {
            Json j = Read(snap);
            // A node with children has no plain value here; reach members through child().
            if (j.is_object()) return Plain("[object]");
            return Plain(j);
        }
        if (name == "exists") return Plain(!Read(snap).is_null());
        if (name == "isNumber") return Plain(Read(snap).is_number());
        if (name == "isString") return Plain(Read(snap).is_string());
        if (name == "isBoolean") return Plain(Read(snap).is_boolean());
        if (name == "getPriority") return Plain(Json());
        if (name == "hasChild") {
            if (args.size() != 1) throw RuleError("hasChild takes one path");
            Value c = snap;
            c.path = childPath(args[0]);
            return Plain(!Read(c).is_null());
        }
        if (name == "hasChildren") {
            Json j = Read(snap);
            // With no argument, one child of any name is enough; with a list, each name must lead
            // to a non-null value. The node is read once and the names are looked up in that copy.
            if (args.empty()) return Plain(j.is_object() && !j.empty());
            if (args.size() != 1 || !args[0].is_array()) throw RuleError("hasChildren takes a list of names");
            if (!j.is_object()) return Plain(false);
            for (const auto& item : args[0]) {
                if (!item.is_string()) throw RuleError("child names are strings");
                auto rel = ParseRelativePath(item.get_ref<const std::string&>());
                if (!rel || vs::ValueAt(j, *rel).is_null()) return Plain(false);
            }
            return Plain(true);
        }
        throw RuleError("no snapshot method " + name);
    }

    const Path& location;
    const std::map<std::string, std::string>& bindings;
    const RuleContext& context;
};

}  // namespace

std::optional<Expression> Expression::Parse(std::string_view text, std::string& error) {
    try {
        Expression e;
        e.root = Parser(Lexer(text).Run()).ParseAll();
        e.text = std::string(text);
        return e;
    } catch (const RuleError& err) {
        error = err.what();
        return std::nullopt;
    }
}

// Builds the same single literal node that parsing true or false gives, so rules written as JSON
// booleans need no special case in Evaluate.
Expression Expression::Constant(bool value) {
    Expression e;
    auto n = std::make_shared<ExprNode>();
    n->literal = value;
    e.root = n;
    e.text = value ? "true" : "false";
    return e;
}

bool Expression::Evaluate(const Path& location, const std::map<std::string, std::string>& bindings,
                          const RuleContext& context) const {
    // A default-constructed Expression has no tree and gives false.
    if (!root) return false;
    try {
        Evaluator ev(location, bindings, context);
        return Evaluator::Truth(ev.Eval(*root));
    } catch (const RuleError&) {
        return false;
    } catch (const Json::exception&) {
        return false;
    }
}

}  // namespace vs
