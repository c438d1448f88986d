#include "runtime/ui/SceneFingerprint.h"

#include "runtime/World.h"

namespace rt {

void SceneWalk::Take(const World& world) {
    hash = {};
    drawn.clear();
    for (const auto& root : world.Roots()) Visit(root.get(), Affine{});
    fingerprint = hash.h;
}

void SceneWalk::Visit(const GameObject* o, const Affine& parentToScene) {
    if (!o->IsAlive() || !o->ActiveInHierarchy()) return;
    const Affine m = o->LocalMatrix();
    const Vec2 size = o->Size();
    hash.Float(m.a), hash.Float(m.b), hash.Float(m.c), hash.Float(m.d), hash.Float(m.tx), hash.Float(m.ty);
    hash.Float(size.x), hash.Float(size.y);
    const Affine toScene = parentToScene * m;
    LookHash look;
    LookReach reach;
    bool draws = false;
    for (const auto& c : o->Components())
        if (c->IsAlive() && c->Enabled() && c->AddLook(look, reach)) draws = true;
    if (draws) {
        hash.Int(look.h);
        drawn.push_back({o, toScene, size, look.h | 1, reach});
    }
    hash.Int(o->ChildCount());
    for (size_t i = 0; i < o->ChildCount(); ++i) Visit(o->Child(i), toScene);
}

uint64_t SceneFingerprint(const World& world) {
    SceneWalk walk;
    walk.Take(world);
    return walk.Fingerprint();
}

}  // namespace rt
