#pragma once
// The cascade preview on the board (when the setting is on): while the held piece covers a
// place it fits, every cell the drop would merge gets a light outline, each merge a small
// arrow from the emptying cell to the one that goes up (lit in turn, in cascade order), each
// 9 a gold ring, and the points the move would score float above the piece. Worked out by
// CascadeForecast on a copy of the board's numbers, once per change of place; the game is
// never touched.
#include <vector>

#include "core/flow/CascadeForecast.h"
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"

namespace veltrane {

class Base;

class CascadePreviewView : public rt::Component {
public:
    /// Seconds from one arrow lighting to the next.
    float stepTime = 0.16f;

    /// What is shown now (empty while nothing is previewed).
    const CascadeForecast& Shown() const { return shown; }
    bool Showing() const { return showing; }
    /// Previews these cells and numbers whatever the setting says (the coach's move, asked for).
    void Preview(const std::vector<XY>& cells, const std::vector<int>& values);

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Hover(const std::vector<XY>& cells, const std::vector<int>& values);
    void Build(const Base& board, const std::vector<XY>& cells);
    void Clear();
    rt::GameObject* Layer(const Base& board);

    rt::Subscription hover;
    rt::Subscription switchedOff;
    rt::Ref<rt::GameObject> layer;
    std::vector<rt::Ref<rt::GameObject>> arrows;
    std::vector<XY> lastCells;
    std::vector<int> lastValues;
    CascadeForecast shown;
    bool showing = false;
    /// Shown on request (Preview), not by the held piece: the setting does not take it away.
    bool asked = false;
    double shownAt = 0;
};

}  // namespace veltrane
