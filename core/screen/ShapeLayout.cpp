#include "core/screen/ShapeLayout.h"

#include "runtime/ScreenShape.h"
#include "runtime/World.h"
#include "runtime/ui/InterfaceScaler.h"

namespace veltrane {

ShapeLayout* ShapeLayout::Of(rt::GameObject& o) {
    rt::GameObject* root = &o;
    while (root->Parent()) root = root->Parent();
    return root->GetComponent<ShapeLayout>();
}

ShapeLayout::Entry& ShapeLayout::EntryFor(rt::GameObject* o) {
    for (Entry& e : entries)
        if (e.object.Get() == o) return e;
    entries.push_back({});
    entries.back().object = o;
    return entries.back();
}

void ShapeLayout::Place(rt::GameObject* o, rt::Vec2 position, std::optional<rt::Vec2> size) {
    if (!o) return;
    Entry& e = EntryFor(o);
    e.position = position;
    if (size) e.size = size;
    if (awake) Apply(e);
}

void ShapeLayout::Enlarge(rt::GameObject* o) {
    if (!o) return;
    Entry& e = EntryFor(o);
    e.enlarge = true;
    if (awake) Apply(e);
}

void ShapeLayout::Keep(Entry& e) {
    rt::GameObject* o = e.object.Get();
    if (e.kept || !o) return;
    e.authoredPosition = o->LocalPosition();
    e.authoredScale = o->LocalScale();
    e.authoredSize = o->Size();
    e.kept = true;
}

void ShapeLayout::Awake() {
    scaler = Object()->GetComponent<rt::InterfaceScaler>();
    awake = true;
    following = rt::ScreenShape::Of(GetWorld()).changed.Subscribe([this] { Apply(); });
    Apply();
}

void ShapeLayout::Update() {
    // A language read from the right turns the mirror on or off while the screen is open.
    if (landscape && GetWorld().MirroredLayout() != appliedMirror) Apply();
}

void ShapeLayout::Apply() {
    const bool wide = rt::ScreenShape::Of(GetWorld()).Landscape();
    const bool turned = wide != landscape;
    rt::GameObject* canvas = Object();
    rt::InterfaceScaler* s = scaler.Get();
    if (wide && !landscape && !portraitKept) {
        // What stands where until the first turn is the portrait arrangement: portrait
        // windows never see a value of this layout's.
        portraitPosition = canvas->LocalPosition();
        portraitSize = canvas->Size();
        if (s) {
            portraitReference = s->referenceSize;
            portraitMatch = s->matchWidthOrHeight;
        }
        portraitKept = true;
    }
    landscape = wide;
    appliedMirror = GetWorld().MirroredLayout();
    if (!portraitKept) return;
    if (s) {
        s->referenceSize = landscape ? kLandscapeSurface : portraitReference;
        s->matchWidthOrHeight = landscape ? 1.0f : portraitMatch;
        s->growWidth = landscape;
    }
    // The screen's root stands at the centre of the reference surface.
    canvas->SetLocalPosition(landscape ? rt::Vec3{kLandscapeSurface.x / 2, kLandscapeSurface.y / 2, portraitPosition.z}
                                       : portraitPosition);
    canvas->SetSize(landscape ? kLandscapeSurface : portraitSize);
    for (Entry& e : entries) Apply(e);
    RequestFrame();  // what follows the board (the keyboard's cursor and piece) looks again
    if (turned) changed.Invoke(landscape);
}

void ShapeLayout::Apply(Entry& e) {
    rt::GameObject* o = e.object.Get();
    if (!o) return;
    if (!landscape) {
        if (!e.kept) return;
        o->SetLocalPosition(e.authoredPosition);
        o->SetLocalScale(e.authoredScale);
        o->SetSize(e.authoredSize);
        return;
    }
    Keep(e);
    if (e.position) {
        // An object that keeps its own layout in a mirrored one (the board, the deck row)
        // takes the mirrored side itself, so it stays beside what is mirrored around it.
        const rt::GameObject* parent = o->Parent();
        const bool flip = GetWorld().MirroredLayout() && !o->LayoutMirrored() && parent && parent->LayoutMirrored();
        o->SetLocalPosition({flip ? -e.position->x : e.position->x, e.position->y, e.authoredPosition.z});
    }
    if (e.size) o->SetSize(*e.size);
    if (e.enlarge) o->SetLocalScale(e.authoredScale.x * kLandscapeScale);
}

}  // namespace veltrane
