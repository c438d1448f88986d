/*
 * Compares the panel test with gameOn each frame and touches the output only when the two differ.
 * Start assumes the game state and takes the output's own clip as defaultClip, so a game panel on
 * top from the beginning causes no restart.
 */
#include "settings/GameSceneMusic.h"

#include "settings/TopPanelTest.h"

namespace veltrane {

void GameSceneMusic::Start() {
    source = Object()->GetComponent<rt::AudioSource>();
    gameOn = true;
    if (rt::AudioSource* s = source.Get()) defaultClip = s->clip;
}

bool GameSceneMusic::GamePanelOnTop() const {
    const rt::GameObject* panel = gamePanel.Get();
    return panel && IsTopPanel(*panel, true);
}

void GameSceneMusic::Update() {
    const bool onTop = GamePanelOnTop();
    if (onTop == gameOn) return;
    gameOn = onTop;
    rt::AudioSource* s = source.Get();
    if (!s) return;
    s->clip = gameOn ? defaultClip : menuClip;
    s->Play();
}

}  // namespace veltrane
