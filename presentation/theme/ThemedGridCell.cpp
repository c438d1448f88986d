#include "presentation/theme/ThemedGridCell.h"

#include "core/board/GridCell.h"
#include "presentation/Theme.h"
#include "runtime/GameObject.h"
#include "settings/SettingsHolder.h"

namespace veltrane {

namespace {
bool NightOn() {
    const SettingsHolder* holder = SettingsHolder::instance.Get();
    return holder && holder->nightEnabled;
}
}  // namespace

void ThemedGridCell::SetMyState() {
    myState = NightOn();
    GridCell* cell = Object()->GetComponent<GridCell>();
    if (!cell) return;
    const Palette& p = myState ? Theme::Night() : Theme::Day();
    cell->normalColor = p.cellEmpty;
    cell->hlColor = p.cellLit;
    cell->SetHLState(cell->IsLit());
}

void ThemedGridCell::Update() {
    if (NightOn() != myState) SetMyState();
}

}  // namespace veltrane
