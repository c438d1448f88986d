/*
 * Shows a full-screen spot with a title, a countdown, a progress bar and either a video or a small
 * merge board that plays itself. Build lays out the objects and needs service set beforehand;
 * Start takes the start time, and Update then runs the countdown, the reward report and the drops.
 * On the board, Drop lets a cell fall, Land merges it with an equal neighbour and Score removes a
 * 9, linked by tween callbacks that work on the shared slots. Close and OnDestroy share the closed
 * flag, so the service hears of the end once.
 */
#include "rewards/ads/HouseAdSpot.h"

#include <cmath>
#include <vector>

#include "rewards/ads/HouseAdService.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "runtime/ui/BackKeyTarget.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"

namespace veltrane::ads {

namespace {

// A cell of 140 on a pitch of 152 leaves a gap of 12 between neighbours.
constexpr float kCell = 140;
constexpr float kPitch = 152;
constexpr float kDropInterval = 0.6f;
// Shorter than kDropInterval, so a cell normally lands before the next one is dropped. A fall and
// a merge together take 0.45 + 0.2 = 0.65 s, so a merge can still be running at the next drop, and
// Drop has to look at busy.
constexpr float kFallTime = 0.45f;
constexpr float kMergeTime = 0.2f;

rt::Color DefaultCellColor(int value) {
    static const rt::Color colors[] = {{250, 214, 120, 255}, {244, 170, 90, 255}, {236, 120, 84, 255},
                                       {214, 84, 110, 255},  {170, 70, 150, 255}, {110, 80, 180, 255},
                                       {60, 110, 200, 255},  {30, 120, 110, 255}, {255, 196, 40, 255}};
    // Clamped to the nine entries: 0 takes the first colour and 12 the last, so the index stays
    // inside the table.
    return colors[(value < 1 ? 1 : value > 9 ? 9 : value) - 1];
}

rt::Color DefaultNumberColor(int value) {
    // White numbers on cells 4 to 8, dark ones on 1 to 3 and 9, to go with DefaultCellColor.
    return value >= 4 && value <= 8 ? rt::Color{255, 255, 255, 255} : rt::Color{50, 30, 20, 255};
}

// Replaces "{0}" by the value.
std::string Fill(std::string pattern, const std::string& value) {
    // Only the first placeholder is replaced, and a pattern without one comes back unchanged.
    if (auto at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, value);
    return pattern;
}

}  // namespace

std::string HouseAdSpot::Text(const std::string& key) const {
    HouseAdService* s = service.Get();
    return s && s->options.localize ? s->options.localize(key) : key;
}

void HouseAdSpot::Build() {
    rt::World& world = GetWorld();
    rt::GameObject* root = Object();
    // Over the whole reference surface, in front of everything, taking every touch.
    root->SetLocalPosition({540, 960, 0});
    // The children are placed from the centre of this area, so y runs from -960 at the bottom to
    // 960 at the top.
    root->SetSize({1080, 1920});
    root->AddComponent<rt::Image>(rt::Color{14, 18, 34, 255});  // opaque: nothing of the game shows through
    // The back key closes the spot by the close button's path: before the end, no reward.
    root->AddComponent<rt::BackKeyTarget>()->close = [this] { Close(); };

    auto text = [&](const char* name, rt::Vec3 at, rt::Vec2 size, std::string content, float height, rt::Color color) {
        rt::GameObject* o = world.CreateObject(name, root);
        o->SetLocalPosition(at);
        o->SetSize(size);
        return o->AddComponent<rt::Text>(std::move(content), height, color);
    };
    const rt::Color light{226, 230, 240, 255};
    const rt::Color soft{150, 158, 180, 255};

    rt::Text* label = text("AdLabel", {-330, 880, 0}, {360, 70}, Text("ad_label"), 36, soft);
    label->alignment = rt::TextAlign::Left;
    rt::Text* title = text("Title", {0, 650, 0}, {940, 150}, Text("game_title"), 120, light);
    title->font = "display";
    title->bold = true;

    rt::GameObject* close = world.CreateObject("Close", root);
    close->SetLocalPosition({440, 860, 0});
    close->SetSize({110, 110});
    close->AddComponent<rt::Image>(rt::Color{226, 230, 240, 255}, "close");
    closeClicked = close->AddComponent<rt::Button>()->onClick.Subscribe([this] { Close(); });

    HouseAdService* owner = service.Get();
    if (owner && !owner->options.videoPath.empty()) {
        // The how-to-play video in place of the falling cells, under a smaller title.
        rt::GameObject* screen = world.CreateObject("Video", root);
        screen->SetLocalPosition({0, 60, 0});
        // Spans y from -420 to 540 (60 plus or minus 480), between the countdown below and the
        // raised title above.
        screen->SetSize({540, 960});
        screen->SetLayoutFixed(true);
        auto* player = screen->AddComponent<rt::VideoPlayer>();
        // Only prepared here; Start calls Play.
        player->path = owner->options.videoPath;
        video = player;
        title->Object()->SetLocalPosition({0, 720, 0});
        title->size = 96;
    } else {
        BuildBoard(root);
    }

    // Left empty here, since Update writes the text when the whole seconds change.
    countdown = text("Countdown", {0, -540, 0}, {940, 90}, "", 56, light);
    hint = text("Hint", {0, -630, 0}, {940, 70}, Text("video_skip_warning"), 38, soft);
    // Once the reward is earned the hint reads "Close", and a tap on it closes the spot.
    hintClicked = hint->Object()->AddComponent<rt::Button>()->onClick.Subscribe([this] {
        if (finished) Close();
    });

    rt::GameObject* track = world.CreateObject("ProgressTrack", root);
    track->SetLocalPosition({0, -720, 0});
    track->SetSize({800, 18});
    track->AddComponent<rt::Image>(rt::Color{64, 74, 102, 255}, "", 9);
    rt::GameObject* fill = world.CreateObject("ProgressFill", track);
    fill->SetSize({800, 18});
    fill->SetLocalScale({0, 1, 1});
    fill->AddComponent<rt::Image>(rt::Color{255, 196, 40, 255}, "", 9);
    progress = fill;
}

void HouseAdSpot::BuildBoard(rt::GameObject* root) {
    rt::GameObject* frame = GetWorld().CreateObject("Board", root);
    frame->SetLocalPosition({0, 20, 0});
    frame->SetSize({kPitch * kSide + 28, kPitch * kSide + 28});
    frame->SetLayoutFixed(true);  // a board, as in the game
    frame->AddComponent<rt::Image>(rt::Color{44, 52, 78, 255}, "", 36);
    for (int i = 0; i < kSide * kSide; ++i) {
        rt::GameObject* well = GetWorld().CreateObject("Well", frame);
        well->SetLocalPosition(SlotPosition(i));
        well->SetSize({kCell, kCell});
        well->AddComponent<rt::Image>(rt::Color{64, 74, 102, 255}, "", 26);
    }
    // Set only when there is no video, so with a video board stays empty and Drop returns at once.
    board = frame;
}

void HouseAdSpot::Start() {
    startTime = GetWorld().Time();
    // The first cell drops 0.3 s into the spot, later ones at least kDropInterval apart.
    nextDrop = startTime + 0.3;
    if (rt::VideoPlayer* v = video.Get()) {
        v->Play();
        if (HouseAdService* s = service.Get()) s->RewardedVideo().started.Invoke();
        return;
    }
    // A board in the middle of a game, a few merges away from a 9.
    for (auto [index, value] : {std::pair{5, 8}, {6, 7}, {9, 5}, {10, 6}, {0, 2}}) {
        // The pairs are slot and value. A 7 dropped beside the 7 in slot 6 turns that one into an
        // 8, which then flies into the 8 in slot 5 and makes a 9.
        rt::GameObject* cell = MakeCell(value);
        cell->SetLocalPosition(SlotPosition(index));
        slots[index] = Slot{cell, value, false};
    }
    if (HouseAdService* s = service.Get()) s->RewardedVideo().started.Invoke();
}

int HouseAdSpot::SecondsLeft() const {
    const double left = seconds - (GetWorld().Time() - startTime);
    // Rounds up, so 5.3 s left reads 6 and 0 appears only at the end. Taking off 1e-6 keeps
    // rounding noise from adding a second: 5.0000001 reads 5, not 6.
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left - 1e-6));
}

void HouseAdSpot::Update() {
    GetWorld().RequestFrame();  // the spot plays while it is shown
    const double now = GetWorld().Time();
    const float elapsed = static_cast<float>(now - startTime);
    if (rt::GameObject* fill = progress.Get()) {
        // A length of 0 counts as complete, which also avoids dividing by zero.
        const float t = seconds > 0 ? rt::Clamp01(elapsed / seconds) : 1;
        fill->SetLocalScale({t, 1, 1});
        // The bar scales about its centre, so it is moved left by half the missing width. At t =
        // 0.5 it is 400 wide and centred at -200, which keeps its left edge at -400.
        fill->SetLocalPosition({-400 * (1 - t), 0, 0});
    }
    // Runs once, because finished is set before the reward is reported and later frames skip the
    // block. The 1e-4 accepts a frame that rounding leaves just short of the end.
    if (!finished && elapsed >= seconds - 1e-4f) {
        finished = true;
        if (rt::Text* t = countdown.Get()) t->text = Text("video_reward");
        if (rt::Text* t = hint.Get()) t->text = Text("close");
        if (HouseAdService* s = service.Get()) s->SpotFinished();
    }
    // Skipped once finished, or the countdown would overwrite the reward text. The text is rebuilt
    // only when the whole second changes.
    if (!finished && SecondsLeft() != shownSeconds) {
        shownSeconds = SecondsLeft();
        if (rt::Text* t = countdown.Get()) t->text = Fill(Text("video_countdown"), std::to_string(shownSeconds));
    }
    if (now >= nextDrop) {
        // Counted from now and not from the old nextDrop, so a long frame is followed by one drop,
        // not a burst.
        nextDrop = now + kDropInterval;
        Drop();
    }
}

rt::Vec3 HouseAdSpot::SlotPosition(int index) {
    // Slots are numbered row by row from the bottom left. The 1.5 is the middle of 0 to 3 and
    // centres a side of four cells: column 0 lies at -1.5 * 152 = -228 and column 3 at 228.
    // Another kSide needs another offset.
    const int col = index % kSide, row = index / kSide;
    return {(static_cast<float>(col) - 1.5f) * kPitch, (static_cast<float>(row) - 1.5f) * kPitch, 0};
}

void HouseAdSpot::ShowValue(rt::GameObject* cell, int value) const {
    HouseAdService* s = service.Get();
    // Falls back to the world's default options when the service is gone; the built-in colours
    // serve where no colour function is set.
    const auto& opts = s ? s->options : HouseAdService::Defaults(GetWorld());
    if (auto* image = cell->GetComponent<rt::Image>())
        image->color = opts.cellColor ? opts.cellColor(value) : DefaultCellColor(value);
    // Relies on MakeCell making the number the cell's first child.
    if (rt::GameObject* label = cell->Child(0))
        if (auto* t = label->GetComponent<rt::Text>()) {
            t->text = std::to_string(value);
            t->color = opts.numberColor ? opts.numberColor(value) : DefaultNumberColor(value);
        }
}

rt::GameObject* HouseAdSpot::MakeCell(int value) {
    rt::World& world = GetWorld();
    rt::GameObject* cell = world.CreateObject("Cell", board.Get());
    cell->SetSize({kCell, kCell});
    cell->AddComponent<rt::Image>(rt::Color{}, "", 28);
    rt::GameObject* label = world.CreateObject("Number", cell);
    label->SetSize({kCell, kCell});
    auto* t = label->AddComponent<rt::Text>("", kCell * 0.55f);
    t->font = "display";
    t->bold = true;
    // Comes last, since ShowValue looks up the image and the label made above and gives them their
    // colour and digits.
    ShowValue(cell, value);
    return cell;
}

void HouseAdSpot::Drop() {
    if (!board) return;
    // Drop next to a resting cell with that cell's value, so every drop merges and the board
    // climbs towards a 9; an empty board gets a small number anywhere.
    std::vector<std::pair<int, int>> choices;  // slot, value
    std::vector<int> free;
    for (int i = 0; i < kSide * kSide; ++i) {
        // A falling cell already holds its slot, so a second drop cannot pick the same one.
        if (slots[i].value || slots[i].busy) continue;
        free.push_back(i);
        const int col = i % kSide, row = i / kSide;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int c = col + dx, r = row + dy;
                if ((dx || dy) && c >= 0 && c < kSide && r >= 0 && r < kSide) {
                    const Slot& n = slots[r * kSide + c];
                    // A slot is listed once for each resting neighbour: beside an 8 and a 5 it
                    // appears twice, once with each value, and is drawn more often. Neighbours
                    // still falling or merging are left out.
                    if (n.value && !n.busy) choices.emplace_back(i, n.value);
                }
            }
    }
    if (free.empty()) {
        // A full board that cannot merge starts over.
        for (Slot& slot : slots) {
            if (rt::GameObject* cell = slot.cell.Get()) GetWorld().Destroy(cell);
            slot = Slot{};
        }
        // Nothing drops this time; the next drop finds an empty board and starts with a 1 to 3.
        return;
    }
    int index, value;
    // A draw of 0 out of 0 to 4 skips the merging choice, so about one drop in five is a random 1
    // to 3 in a free slot.
    if (!choices.empty() && std::uniform_int_distribution<int>(0, 4)(random) != 0) {
        auto [slot, v] = choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(random)];
        index = slot;
        value = v;
    } else {
        index = free[std::uniform_int_distribution<size_t>(0, free.size() - 1)(random)];
        value = std::uniform_int_distribution<int>(1, 3)(random);
    }
    rt::GameObject* cell = MakeCell(value);
    const rt::Vec3 to = SlotPosition(index);
    // Dropped in from just above the board, growing to its size as it falls.
    cell->SetLocalPosition({to.x, kPitch * kSide / 2 + 120, 0});
    cell->SetLocalScale(0.6f);
    GetWorld().Tweens().Scale(cell, 1.0f, kFallTime);
    // The slot is claimed before the fall, which keeps other drops and merges away from it until
    // the tween completes.
    slots[index].busy = true;
    slots[index].cell = cell;
    slots[index].value = value;
    GetWorld().Tweens().MoveLocal(cell, to, kFallTime).OnComplete([this, index] {
        // Must be cleared first, because Land returns at once for a busy slot.
        slots[index].busy = false;
        Land(index);
    });
}

void HouseAdSpot::Land(int index) {
    Slot& here = slots[index];
    // Land also runs from a delayed call after a merge, and by then the slot may have been emptied
    // or drawn into another merge.
    if (!here.value || here.busy) return;
    const int col = index % kSide, row = index / kSide;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int c = col + dx, r = row + dy;
            // Skips the cell itself and places off the board. Diagonals count, so on a side of
            // four slot 0 has the neighbours 1, 4 and 5.
            if (!(dx || dy) || c < 0 || c >= kSide || r < 0 || r >= kSide) continue;
            const int target = r * kSide + c;
            Slot& there = slots[target];
            if (there.value != here.value || there.busy) continue;
            // The resting cell flies into its equal neighbour, which goes up by one.
            rt::GameObject* mover = here.cell.Get();
            // The mover is fetched before this line clears the slot, which is then free for a new
            // drop while the old cell is still flying.
            here = Slot{};
            // Stays busy for the flight, so no other cell merges into this one before its value
            // has gone up.
            there.busy = true;
            if (!mover) return;
            GetWorld().Tweens().MoveLocal(mover, SlotPosition(target), kMergeTime).OnComplete([this, target, mover] {
                GetWorld().Destroy(mover);
                Slot& s = slots[target];
                s.busy = false;
                s.value += 1;
                if (rt::GameObject* cell = s.cell.Get()) {
                    ShowValue(cell, s.value);
                    cell->SetLocalScale(1.18f);
                    GetWorld().Tweens().Scale(cell, 1.0f, 0.2f);
                }
                // A 9 ends the climb. Below that the raised cell goes back to Land after 0.1 s, so
                // one drop can set off a chain of merges.
                if (s.value >= 9)
                    Score(target);
                else
                    Invoke([this, target] { Land(target); }, 0.1f);
            });
            // Only the first equal neighbour is used: a 5 landing beside two resting 5s makes one
            // 6 and leaves the other 5.
            return;
        }
}

// Takes a finished 9 off the board. The flight's target is local to the board, whose centre is at
// y 20, so 640 there is 660 under the root, close to the title at 650.
void HouseAdSpot::Score(int index) {
    rt::GameObject* cell = slots[index].cell.Get();
    // Freed before the flight, so a new cell can drop here while the 9 rises.
    slots[index] = Slot{};
    if (!cell) return;
    // A 9 flies up to the title and is gone.
    GetWorld().Tweens().MoveLocal(cell, {0, 640, 0}, 0.6f).OnComplete([this, cell] { GetWorld().Destroy(cell); });
    GetWorld().Tweens().Scale(cell, 0.3f, 0.6f);
}

// Closing pays nothing by itself: Update reports the reward when the time is up, so an earlier
// close brings only the closed event.
void HouseAdSpot::Close() {
    if (closed) return;
    // Set before Destroy, so that OnDestroy finds it set and does not report the close a second
    // time.
    closed = true;
    GetWorld().Destroy(Object());
    if (HouseAdService* s = service.Get()) s->SpotClosed();
}

void HouseAdSpot::OnDestroy() {
    // Dismissed some other way (the app quits): the service still hears of the close.
    if (closed) return;
    closed = true;
    if (HouseAdService* s = service.Get()) s->SpotClosed();
}

}  // namespace veltrane::ads
