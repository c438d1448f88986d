// The runtime in one page: a screen with an object and a component that waits, tweens
// and reacts to a tap. Read this first.
#include <gtest/gtest.h>

#include "runtime/Coroutine.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"

namespace {

class Greeter : public rt::Component {
public:
    int greeted = 0;
    bool waited = false;

protected:
    void Start() override { StartCoroutine(WaitThenMove()); }

private:
    rt::Task WaitThenMove() {
        co_await rt::WaitSeconds(0.5);
        waited = true;
        GetWorld().Tweens().MoveLocal(Object(), {100, 0, 0}, 0.25f);
    }
};

TEST(HelloWorld, ScreenComponentWaitTweenAndTap) {
    rt::TestWorld tw;
    tw->RegisterScreen("Hello", [](rt::World& w) {
        rt::GameObject* canvas = w.CreateObject("Canvas");
        canvas->SetTag("Canvas");
        rt::GameObject* button = w.CreateObject("Button", canvas);
        button->SetSize({200, 80});
        button->AddComponent<rt::Image>(rt::Color{200, 100, 50, 255});
        auto* greeter = button->AddComponent<Greeter>();
        button->AddComponent<rt::Button>()->onClick.AddListener([greeter] { ++greeter->greeted; });
    });
    tw->LoadScreenNow("Hello");

    auto* button = tw->FindByName("Button");
    auto* greeter = button->GetComponent<Greeter>();
    tw.Step();  // Start runs in the first frame step and begins the wait
    tw.Advance(0.5);
    EXPECT_TRUE(greeter->waited);
    tw.Advance(0.25);
    EXPECT_FLOAT_EQ(button->LocalPosition().x, 100);

    tw.Tap(button);
    EXPECT_EQ(greeter->greeted, 1);
}

}  // namespace
