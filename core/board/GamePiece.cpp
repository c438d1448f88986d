#include "core/board/GamePiece.h"

#include <string>

#include "core/flow/Parameters.h"
#include "runtime/Log.h"
#include "runtime/Tween.h"
#include "runtime/World.h"
#include "settings/SFXController.h"

namespace veltrane {

void GamePiece::Awake() {
    if (!valueText) valueText = Object()->GetComponentInChildren<rt::Text>(true);
    if (!box2D) box2D = Object()->GetComponent<rt::BoxCollider2D>();
    if (!image) image = Object()->GetComponent<rt::Image>();
    elevator = GetWorld().FindByName("Elevator");
}

rt::GameObject* GamePiece::Elevator() {
    // Looks again when the reference is empty, as when the piece woke before the elevator existed.
    if (!elevator) elevator = GetWorld().FindByName("Elevator");
    return elevator.Get();
}

void GamePiece::Update() {
    // Safety net: a piece that lost its place in the tree goes away shortly after.
    if (!orphanScheduled && !Object()->Parent()) {
        orphanScheduled = true;
        Invoke([this] { DestroyMe(); }, 0.15f);
    }
}

void GamePiece::SetValue(int newValue) {
    value = newValue;
    if (rt::Text* t = valueText.Get()) t->text = std::to_string(value);
    if (rt::Image* img = image.Get(); img && value >= 0 && value < static_cast<int>(valueColors.size()))
        img->color = valueColors[static_cast<size_t>(value)];
    valueChanged.Raise(value);
}

void GamePiece::DropPiece(rt::GameObject* parentTransform) {
    rt::GameObject* obj = Object();
    GetWorld().Tweens().Kill(obj);  // a quarter turn still running would undo the reset below
    obj->SetParent(parentTransform, false);
    obj->SetLocalPosition({0, 0, 0});
    obj->SetLocalScale(1);
    if (rt::BoxCollider2D* box = box2D.Get()) box->SetEnabled(true);
    obj->SetLocalRotation(0);
    GetWorld().Tweens().PunchPosition(obj, {0, 10, 0}, 0.3f, 10, 1).SetSnapping(true);
}

void GamePiece::CloneToRetire(rt::GameObject* retireParent, int arrivalValue) {
    Object()->SetLocalPosition({0, 0, 0});
    Object()->SetLocalScale(1);
    Retire(retireParent, arrivalValue);
}

void GamePiece::Retire(rt::GameObject* retireParent, int arrivalValue) {
    rt::GameObject* obj = Object();
    obj->SetParent(Elevator(), true);
    const float d = Parameters::Current(GetWorld()).retirementTripTime;
    rt::TweenManager& tweens = GetWorld().Tweens();
    rt::Ref<rt::GameObject> target(retireParent);
    const rt::Vec3 to = retireParent ? retireParent->WorldPosition() : obj->WorldPosition();
    rt::Tween& move = tweens.Move(obj, to, d);
    move.OnComplete([this, target, arrivalValue] {
        if (rt::GameObject* cell = target.Get(); cell && cell->ChildCount() > 0)
            if (auto* neighbour = cell->Child(0)->GetComponent<GamePiece>()) neighbour->SetValue(arrivalValue);
        Invoke([this] { DestroyMe(); }, 0.1f);
    });
    tweens.Sequence(obj)
        .Insert(0, move)
        .Insert(0, tweens.Scale(obj, 1.1f, d / 3))
        .Insert(2 * d / 3, tweens.Scale(obj, 1.0f, d / 3));
}

void GamePiece::Nirvana(rt::GameObject* logo) {
    SFXController::Play(GetWorld(), SoundSFX::Win);
    rt::GameObject* obj = Object();
    const float ownWidth = obj->Size().x;
    const float finalScale = logo && ownWidth > 0 ? logo->Size().x / ownWidth : 1.0f;
    obj->SetParent(Elevator(), true);
    // A piece on its way out no longer blocks drops onto the board.
    if (rt::BoxCollider2D* box = box2D.Get()) box->SetEnabled(false);
    rt::Ref<rt::GameObject> target(logo);
    rt::TweenManager& tweens = GetWorld().Tweens();
    tweens.Scale(obj, 2.0f, 0.5f).OnComplete([this, obj, target, finalScale] {
        rt::TweenManager& t = GetWorld().Tweens();
        t.Scale(obj, finalScale, 0.5f);
        t.Rotate(obj, -360, 0.5f, rt::RotateMode::Beyond);
        const rt::Vec3 to = target ? target->WorldPosition() : obj->WorldPosition();
        t.Move(obj, to, 0.5f).SetEase(rt::Ease::OutFlash).OnComplete([this] { Clear(); });
    });
}

void GamePiece::Clear() {
    SFXController::PlayNumber(GetWorld(), 9);
    BurstParticles();
    Invoke([this] { DestroyMe(); }, 0.05f);
}

void GamePiece::BurstParticles() {
    const Parameters& p = Parameters::Current(GetWorld());
    const int n = Rand().Range(p.minParticleCount, p.maxParticleCount);
    rt::Log::Info("particleCount " + std::to_string(n));
    if (!myParticle) return;
    rt::GameObject* parent = Elevator();
    const rt::Vec3 at = Object()->WorldPosition();
    for (int i = 0; i < n; ++i) {
        rt::GameObject* particle = GetWorld().Instantiate(myParticle, parent);
        if (!particle) continue;
        particle->SetWorldPosition(at);
        particle->SetLocalRotation(0);
        if (!particalColor.empty())
            if (auto* img = particle->GetComponent<rt::Image>())
                img->color = particalColor[static_cast<size_t>(i) % particalColor.size()];
    }
}

void GamePiece::DestroyMe() { GetWorld().Destroy(Object()); }

}  // namespace veltrane
