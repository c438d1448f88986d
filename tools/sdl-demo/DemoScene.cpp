/*
 * Builds one screen that puts text in several scripts, sprites, rounded boxes and input widgets
 * side by side. BuildDemo creates it all between BeginBuild and EndBuild, through two helpers that
 * place a box or a label relative to a parent object. Two small components then bring it to life:
 * one answers pointer events, the other turns its object a little on every update. Decorations are
 * children of the object they belong to, so they move and turn with it.
 */
#include "tools/sdl-demo/DemoScene.h"

#include <string>

#include "runtime/World.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/InterfaceScaler.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/TextInput.h"

namespace demo {
namespace {

using rt::Color;
using rt::GameObject;

// Follows the pointer while dragged; a tap turns it a quarter.
class Draggable : public rt::Component, public rt::IDragHandler, public rt::ITapHandler {
public:
    // Keeps the distance from the pointer to the object's position, so the object doesn't jump to
    // the pointer when a drag starts. An object at (290, 730) pressed at (300, 700) gives (-10,
    // 30), and moving the pointer to (400, 700) puts the object at (390, 730).
    void OnBeginDrag(const rt::PointerEvent& e) override { grab = Object()->WorldPosition().xy() - e.position; }
    void OnDrag(const rt::PointerEvent& e) override {
        const rt::Vec2 p = e.position + grab;
        Object()->SetWorldPosition({p.x, p.y, 0});
    }
    // The release point is applied like any other move, so the object ends where the pointer was
    // let go.
    void OnEndDrag(const rt::PointerEvent& e) override { OnDrag(e); }
    void OnTap(const rt::PointerEvent&) override { Object()->SetLocalRotation(Object()->LocalRotation() + 90); }

private:
    // Set when a drag begins and read on each move after it, so OnBeginDrag has to run before
    // OnDrag.
    rt::Vec2 grab;
};

// Spins the object slowly, to show rotated drawing.
class Spin : public rt::Component {
protected:
    // Scaling by the frame time keeps the speed at 40 degrees a second whatever the frame rate, a
    // full turn in 9 seconds.
    void Update() override { Object()->SetLocalRotation(Object()->LocalRotation() + 40 * DeltaTime()); }
};

GameObject* Box(rt::World& w, GameObject* parent, rt::Vec3 pos, rt::Vec2 size, Color c, float radius,
                const std::string& sprite = {}) {
    GameObject* o = w.CreateObject("box", parent);
    o->SetLocalPosition(pos);
    o->SetSize(size);
    o->AddComponent<rt::Image>(c, sprite, radius);
    return o;
}

// The constructor takes text, size and colour; the font is set on the component afterwards.
GameObject* Label(rt::World& w, GameObject* parent, rt::Vec3 pos, rt::Vec2 size, const std::string& text, float sz,
                  Color c, const std::string& font = "body") {
    GameObject* o = w.CreateObject("label", parent);
    o->SetLocalPosition(pos);
    o->SetSize(size);
    auto* t = o->AddComponent<rt::Text>(text, sz, c);
    t->font = font;
    return o;
}

}  // namespace

void BuildDemo(rt::World& world) {
    constexpr Color kText{155, 38, 7, 255};
    world.BeginBuild();
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->SetTag("Canvas");
    // Half the canvas size, and the children below are laid out on both sides of zero from this
    // point.
    canvas->SetLocalPosition({540, 960});
    canvas->SetSize({1080, 1920});
    canvas->AddComponent<rt::InterfaceScaler>()->matchWidthOrHeight = 0;

    Box(world, canvas, {0, 820}, {260, 260}, {255, 255, 255, 255}, 0, "logo");
    Label(world, canvas, {0, 620}, {1000, 120}, "Veltrane", 96, kText, "display");

    // Nine value colours on rounded cells, with their numbers.
    const Color values[9] = {{232, 104, 74, 255},  {242, 165, 65, 255}, {246, 213, 92, 255},
                             {124, 196, 127, 255}, {60, 174, 163, 255}, {63, 124, 192, 255},
                             {108, 79, 179, 255},  {200, 65, 123, 255}, {155, 44, 31, 255}};
    for (int i = 0; i < 9; ++i) {
        // Centres run from -320 to 320 in steps of 80, with the fifth cell at 0; cells 72 wide
        // leave gaps of 8.
        GameObject* cell = Box(world, canvas, {-320.0f + 80 * i, 450}, {72, 72}, values[i], 14);
        Label(world, cell, {0, 0}, {72, 72}, std::to_string(i + 1), 40, {255, 255, 255, 255}, "display");
    }

    const char* lines[] = {"English · Türkçe ğ ş ı İ", "Українська ї є ґ · Русский", "Português · Español · Deutsch ß",
                           "عربى العربية"};
    for (int i = 0; i < 4; ++i) Label(world, canvas, {0, 300.0f - 80 * i}, {1000, 70}, lines[i], 48, kText);

    GameObject* card = Box(world, canvas, {-250, -230}, {360, 240}, {255, 250, 240, 255}, 36);
    // The outline is a second box of the card's size and corner radius, made a child so that it
    // follows the card when dragged or turned.
    Box(world, card, {0, 0}, {360, 240}, {201, 162, 126, 255}, 36)->GetComponent<rt::Image>()->outline = 6;
    Label(world, card, {0, 40}, {320, 60}, "Drag me", 48, kText, "display");
    Label(world, card, {0, -40}, {320, 50}, "tap to turn", 34, {120, 100, 90, 255});
    card->AddComponent<Draggable>();

    GameObject* spinner = Box(world, canvas, {250, -230}, {200, 200}, {63, 124, 192, 255}, 30);
    spinner->AddComponent<Spin>();
    Box(world, spinner, {0, 0}, {110, 110}, {255, 255, 255, 255}, 0, "star");

    const char* icons[] = {"home", "restart", "gear", "arrow_rotate", "hand", "circle", "close", "check", "play"};
    for (int i = 0; i < 9; ++i) {
        // A radius of 42 is half the side of 84, which rounds the square into a disc behind the
        // icon.
        GameObject* button = Box(world, canvas, {-400.0f + 100 * i, -450}, {84, 84}, {201, 162, 126, 255}, 42);
        Box(world, button, {0, 0}, {52, 52}, {255, 255, 255, 255}, 0, icons[i]);
    }
    for (int i = 0; i < 12; ++i) {
        // Sides grow from 20 to 108 while the centres stay 80 apart, so the sprites meet at sides
        // 76 and 84 and overlap from there on.
        const float s = 20.0f + 8 * i;
        Box(world, canvas, {-440.0f + 80 * i, -560}, {s, s}, {246, 213, 92, 255}, 0, "particle");
    }

    GameObject* slider = world.CreateObject("slider", canvas);
    slider->SetLocalPosition({0, -680});
    slider->SetSize({800, 64});
    slider->AddComponent<rt::Image>(Color{232, 104, 74, 255});
    slider->AddComponent<rt::Slider>()->SetValueWithoutNotify(0.6f);

    GameObject* field = Box(world, canvas, {0, -800}, {800, 100}, {255, 255, 255, 255}, 24);
    auto* input = field->AddComponent<rt::TextInput>();
    input->placeholder = "Your name";
    world.EndBuild();
}

}  // namespace demo
