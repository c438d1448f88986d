#include "runtime/sdl/SpriteRegistry.h"

#include <map>

#include "runtime/sdl/BuiltinSprites.h"

namespace rt::sdl {
namespace {
struct Table {
    std::map<std::string, SpriteRegistry::Entry> entries;
    // Starts above the 0 a new SpriteAtlas holds, so its first Get takes over the current value.
    uint64_t generation = 1;
};
Table MakeTable() {
    Table t;
    for (auto& [name, entry] : BuiltinSprites()) t.entries[name] = std::move(entry);
    return t;
}
Table& TheTable() {
    static Table t = MakeTable();
    return t;
}
}  // namespace

void SpriteRegistry::RegisterSvg(const std::string& name, std::string svg, float aspect) {
    auto& t = TheTable();
    // An aspect that is not positive becomes 1, so later divisions by it hold.
    t.entries[name] = Entry{std::move(svg), {}, aspect > 0 ? aspect : 1};
    ++t.generation;
}

void SpriteRegistry::RegisterPainter(const std::string& name, PixelPainter painter, float aspect) {
    auto& t = TheTable();
    t.entries[name] = Entry{{}, std::move(painter), aspect > 0 ? aspect : 1};
    ++t.generation;
}

const SpriteRegistry::Entry* SpriteRegistry::Find(const std::string& name) {
    auto& t = TheTable();
    auto it = t.entries.find(name);
    return it == t.entries.end() ? nullptr : &it->second;
}

uint64_t SpriteRegistry::Generation() { return TheTable().generation; }

}  // namespace rt::sdl
