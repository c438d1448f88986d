#include "core/flow/GameController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <span>

#include "core/board/Base.h"
#include "core/board/GamePiece.h"
#include "core/board/Recycler.h"
#include "core/deck/Deck.h"
#include "core/deck/DeckController.h"
#include "core/flow/FindInterface.h"
#include "core/flow/GameHolder.h"
#include "core/flow/IAchievementView.h"
#include "core/flow/IGameOverView.h"
#include "core/flow/IScoreDisplay.h"
#include "core/flow/Parameters.h"
#include "core/grid/Helpers.h"
#include "core/grid/PieceHelper.h"
#include "core/save/GameCodec.h"
#include "profile/LoginManager.h"
#include "profile/leaderboard/OnlineBest.h"
#include "profile/User.h"
#include "runtime/DataFolder.h"
#include "runtime/Log.h"
#include "runtime/Platform.h"
#include "runtime/PreferenceStore.h"
#include "runtime/World.h"
#include "settings/SFXController.h"

namespace veltrane {

std::function<void(GameController&)> GameController::requestOnlineBest;
std::function<void(GameController&)> GameController::reportOnlineBest;

// ---------------------------------------------------------------- game flow

void GameController::Start() {
    difficulty = GameHolder::CurrentDifficulty();
    targetValue = Parameters::Current().targetValue;
    retirementTripTime = Parameters::Current().retirementTripTime;
    StartGame();
}

void GameController::StartGame() {
    const auto index = static_cast<size_t>(difficulty);
    for (size_t i = 0; i < bases.size(); ++i)
        if (Base* b = bases[i].Get()) b->Object()->SetActive(i == index);
    myBase = index < bases.size() ? bases[index] : rt::Ref<Base>();
    if (Base* board = myBase.Get()) board->ClearGrid();
    else rt::Log::Error("GameController: no board for difficulty " + std::string(DifficultyName(difficulty)));
    Recycler::Clear(elevator.Get());
    newHighScore = false;
    inGame = false;
    if (IScoreDisplay* s = ScoreDisplay()) s->DisplayValue(0);
    UpdateScoreFromDB();
    LoadGameFromFile();
}

void GameController::Update() {
    if (!inGame) return;
    switch (dropState) {
        case DropState::Dropped:
            dropState = DropState::Default;
            ResetPromotion();
            ProcessDrop(firstDropLocations);
            break;
        case DropState::NoPath:
            dropState = DropState::Default;
            AltProcessPromotion();
            dropState = DropState::CheckGameOver;
            break;
        case DropState::CheckGameOver: {
            DeckController* decks = DeckController::instance.Get();
            if (!decks || decks->filledDeckCount() == 0) break;  // wait for the refill
            dropState = DropState::Default;
            if (CheckGameOver()) {
                dropState = DropState::GameOver;
                GameOver();
            } else {
                SetCanDrag();
            }
            break;
        }
        default: break;
    }
}

rt::Task GameController::SetState(DropState nextState, float delay) {
    co_await rt::WaitSeconds(delay);
    dropState = nextState;
}

void GameController::SetCanDrag() {
    if (DeckController* decks = DeckController::instance.Get()) decks->deckActiveEvent.Invoke(nullptr);
    dropState = DropState::CanDrag;
    PrepareGameSave();
}

void GameController::UpdateScore() {
    if (IScoreDisplay* s = ScoreDisplay()) s->UpdateScore(totalScore);
    User* user = LocalUser();
    if (BestScore() < totalScore) {
        user->highScore[difficulty] = totalScore;
        newHighScore = true;
        if (IScoreDisplay* b = BestDisplay()) b->UpdateScore(totalScore);
    }
}

bool GameController::CheckGameOver() {
    Base* board = myBase.Get();
    if (!board) return true;
    const int size = board->size;
    const int count = std::min<int>(Parameters::Current().deckCount, static_cast<int>(deck.size()));
    for (int i = 0; i < count; ++i) {
        Deck* d = deck[static_cast<size_t>(i)].Get();
        if (!d || !d->HasCells()) continue;
        // The unrotated shape, whatever turn the deck piece shows.
        const std::vector<XY> shape = PieceHelper::PieceTemplate(d->pieceType);
        for (int x = 0; x < size; ++x) {
            for (int y = 0; y < size; ++y) {
                size_t free = 0;
                for (const XY& o : shape) {
                    auto at = PieceHelper::VerifyLocation(XY(x + o.posx, y + o.posy), size);
                    if (at && board->Cell(at->posx, at->posy) && board->Cell(at->posx, at->posy)->ChildCount() == 0) ++free;
                }
                if (!shape.empty() && free == shape.size()) return false;
            }
        }
    }
    return true;
}

void GameController::GameOver() {
    inGame = false;
    rt::Log::Info("Game Over...................");
    Game empty;
    empty.bestScore = BestScore();
    SaveGame(empty);
    StartCoroutine(GameOverDelay());
}

rt::Task GameController::GameOverDelay() {
    co_await rt::WaitSeconds(2);
    SFXController::Play(SoundSFX::Lose);
    StartCoroutine(SaveScreenshot());
}

rt::Task GameController::SaveScreenshot() {
    co_await rt::WaitEndOfFrame();
    rt::World& world = GetWorld();
    const std::string name = "/" + Parameters::ScreenshotName(difficulty) + std::to_string(totalScore) + ".png";
    const std::string path = world.Data().FullPath(name);
    if (world.Platform().CaptureScreenshot(path)) {
        easyPath = path;
    } else {
        // No picture to show or share: the panel then keeps its screenshot button off.
        easyPath.clear();
        rt::Log::Error("SaveScreenshot: the screen could not be captured to " + name);
    }
    rt::Log::Info("easyPath is " + easyPath);
    if (newHighScore) {
        world.Prefs().SetString(Parameters::DeviceBestScore(difficulty), std::to_string(totalScore));
        world.Prefs().Flush();
        if (LoginManager* login = LoginManager::instance.Get()) login->UpdateHighScore(difficulty, totalScore);
        else if (User* user = LocalUser()) user->highScore[difficulty] = std::max(user->highScore[difficulty], totalScore);
        if (reportOnlineBest) reportOnlineBest(*this);
    }
    rt::GameObject* canvas = world.FindWithTag("Canvas");
    if (gameOverPanel && canvas) {
        gameOverPanelObject = world.Instantiate(gameOverPanel, canvas);
        if (auto* view = FindInterface<IGameOverView>(gameOverPanelObject.Get()))
            view->InitiateGameOver(totalScore, newHighScore, easyPath);
    } else {
        rt::Log::Error("SaveScreenshot: no game-over panel or no canvas");
    }
    inGame = false;
}

void GameController::RestartGame() {
    Game empty;
    empty.bestScore = BestScore();
    SaveGame(empty);
    GetWorld().LoadScreen(GetWorld().ActiveScreenName());
}

void GameController::NewAchivement() {
    SFXController::Play(SoundSFX::Achieved);
    rt::GameObject* canvas = GetWorld().FindWithTag("Canvas");
    if (!achievementPanelTemplate || !canvas) return;
    rt::GameObject* panel = GetWorld().Instantiate(achievementPanelTemplate, canvas);
    if (auto* view = FindInterface<IAchievementView>(panel)) view->ShowNewAchivement(newAchievement);
}

void GameController::UpdateScoreFromDB() {
    User* user = LocalUser();
    auto it = user->highScore.find(difficulty);
    if (it == user->highScore.end()) it = user->highScore.emplace(difficulty, 0).first;
    if (IScoreDisplay* b = BestDisplay()) b->DisplayValue(it->second);
    rt::Ref<GameController> self(this);
    OnlineBest::Merge(difficulty, Parameters::LeaderboardName(difficulty), [self](int merged) {
        if (GameController* me = self.Get(); me && !me->newHighScore)
            if (IScoreDisplay* b = me->BestDisplay()) b->DisplayValue(merged);
    });
}

// ---------------------------------------------------------------- match passes

void GameController::ProcessDrop(std::optional<std::vector<XY>> locations) {
    if (DeckController* decks = DeckController::instance.Get()) decks->deckActiveEvent.Invoke(Object());
    matchLocations.clear();
    int matchCount = 0;
    Base* board = myBase.Get();
    if (locations && board) {
        const int size = BoardSize();
        for (const XY& l : *locations) {
            std::vector<XY> m;
            GamePiece* p = board->GetGamePiece(l.posx, l.posy);
            if (p) {
                for (int d = 0; d < 8; ++d) {
                    auto n = Helpers::NextGridXY(l.posx, l.posy, static_cast<Direction>(d), size);
                    if (!n) continue;
                    GamePiece* q = board->GetGamePiece(n->posx, n->posy);
                    if (!q || q->matched || q->value != p->value) continue;
                    q->matched = true;
                    q->promotion = p->promotion;  // the very list, shared
                    m.push_back(*n);
                    ++matchCount;
                    SFXController::PlayNumber(p->value);
                }
            }
            matchLocations.push_back(std::move(m));
        }
    }
    if (matchCount > 0) {
        ProcessMatchLocations(*locations, matchLocations);
        return;
    }
    UpdateScore();
    StartCoroutine(SetState(DropState::NoPath, retirementTripTime + 0.2f));
}

void GameController::ProcessMatchLocations(const std::vector<XY>& locations,
                                           const std::vector<std::vector<XY>>& matches) {
    std::vector<XY> nextRound;
    Base* board = myBase.Get();
    const auto index = static_cast<size_t>(difficulty);
    const rt::TemplatePtr tmpl = index < pieceTemplates.size() ? pieceTemplates[index] : nullptr;
    for (size_t i = 0; i < matches.size() && i < locations.size(); ++i) {
        if (matches[i].empty()) continue;
        GamePiece* d = board ? board->GetGamePiece(locations[i].posx, locations[i].posy) : nullptr;
        if (!d) continue;
        rt::GameObject* dCell = d->Object()->Parent();
        d->Object()->SetLocalPosition({2000, 2000, 0});
        d->Object()->SetLocalRotation(0);
        for (const XY& n : matches[i]) {
            nextRound.push_back(XY(n.posx, n.posy));
            rt::GameObject* copy = GetWorld().Instantiate(tmpl, dCell);
            GamePiece* flying = copy ? copy->GetComponent<GamePiece>() : nullptr;
            if (!flying) continue;
            flying->SetValue(d->value);
            flying->CloneToRetire(board->Cell(n.posx, n.posy));
        }
        // The examined cell is empty from the moment the merge starts.
        GetWorld().DestroyImmediate(d->Object());
    }
    StartCoroutine(ProcessNextRound(std::move(nextRound)));
    StartCoroutine(CheckUpgrades());
}

// ---------------------------------------------------------------- promotion and scoring

void GameController::ResetPromotion() {
    Base* board = myBase.Get();
    if (!board) return;
    for (int y = 0; y < board->size; ++y)
        for (int x = 0; x < board->size; ++x)
            if (GamePiece* p = board->GetGamePiece(x, y)) p->promotion = std::make_shared<std::vector<int>>(1, p->value);
}

rt::Task GameController::ProcessNextRound(std::vector<XY> nextRound) {
    co_await rt::WaitSeconds(retirementTripTime + 0.1f);
    ProcessDrop(std::move(nextRound));
}

rt::Task GameController::CheckUpgrades() {
    co_await rt::WaitSeconds(retirementTripTime + 0.05f);
    CheckUpgrade();
}

void GameController::CheckUpgrade() {
    Base* board = myBase.Get();
    if (!board) return;
    for (int y = 0; y < board->size; ++y)
        for (int x = 0; x < board->size; ++x) CheckNirvana(board->Cell(x, y), x, y);
}

void GameController::CheckNirvana(rt::GameObject* cell, int x, int y) {
    if (!cell || cell->ChildCount() == 0) return;
    GamePiece* piece = cell->Child(0)->GetComponent<GamePiece>();
    if (!piece || piece->value != targetValue) return;
    AltScoreCalculation(piece);
    myBase->SetNirvana(x, y);
}

void GameController::AltScoreCalculation(GamePiece* piece) {
    std::vector<int> distinct;
    for (int v : *piece->promotion)
        if (std::find(distinct.begin(), distinct.end(), v) == distinct.end()) distinct.push_back(v);
    const size_t n = distinct.size();
    if (n > 1) {
        const int a = FilterPromotion(distinct);
        const auto& list = Parameters::Current().achievements;
        if (std::find(list.begin(), list.end(), a) != list.end()) {
            User* user = LocalUser();
            if (user && user->IsNewAchivement(difficulty, a)) {
                newAchievement = a;
                Invoke([this] { NewAchivement(); }, 2.0f);
            }
        }
        const float nf = static_cast<float>(n);
        totalScore += static_cast<int32_t>(nf * nf) * 9;
    }
    piece->promotion = std::make_shared<std::vector<int>>();
    UpdateScore();
}

int GameController::FilterPromotion(const std::vector<int>& promotion) {
    int count = 0;
    for (size_t i = promotion.size(); i-- > 0 && count < 9;) {
        if (promotion[i] != 9 - count) break;
        ++count;
    }
    return count;
}

void GameController::AltProcessPromotion() {
    Base* board = myBase.Get();
    if (!board) return;
    for (int y = 0; y < board->size; ++y)
        for (int x = 0; x < board->size; ++x)
            if (GamePiece* p = board->GetGamePiece(x, y)) AltScoreCalculation(p);
}

// ---------------------------------------------------------------- saved game

Game GameController::BuildGameRecord() {
    Game game;
    Base* board = myBase.Get();
    const int size = BoardSize();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            GamePiece* p = board ? board->GetGamePiece(x, y) : nullptr;
            game.onBoardValues.push_back(p ? p->value : 0);
        }
    }
    std::vector<int32_t>* lists[3] = {&game.deck0, &game.deck1, &game.deck2};
    int32_t* types[3] = {&game.deck0type, &game.deck1type, &game.deck2type};
    for (size_t n = 0; n < 3 && n < deck.size(); ++n) {
        Deck* d = deck[n].Get();
        if (!d || !d->HasCells()) continue;
        *types[n] = d->pieceType;
        for (GamePiece* cell : d->Cells()) lists[n]->push_back(cell->value);
    }
    game.totalScore = totalScore;
    game.bestScore = BestScore();
    return game;
}

void GameController::PrepareGameSave() { SaveGame(BuildGameRecord()); }

void GameController::SaveGame(const Game& game) {
    const std::vector<uint8_t> bytes = EncodeGame(game);
    const std::string name = Parameters::SavedGameFileName(difficulty);
    // The write is atomic: if it fails or stops half-way, the previous saved game stays whole.
    if (!GetWorld().Data().Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        rt::Log::Error("SaveGame: cannot write " + name + "; the previous saved game is kept");
}

void GameController::KeepDamagedSave(const std::string& fileName, const std::string& why) {
    rt::DataFolder& data = GetWorld().Data();
    const std::string damaged = fileName + ".damaged";
    if (data.Exists(damaged)) data.Remove(damaged);
    const bool kept = data.Rename(fileName, damaged);
    rt::Log::Error("LoadGameFromFile: " + fileName + " cannot be restored (" + why + ")" +
                   (kept ? "; kept as " + damaged : "") + "; starting a new game");
}

void GameController::LoadGameFromFile() {
    Game game;
    const std::string name = Parameters::SavedGameFileName(difficulty);
    rt::DataFolder& data = GetWorld().Data();
    std::error_code sizeError;
    const auto fileSize = std::filesystem::file_size(data.FullPath(name), sizeError);
    if (data.Exists(name) && !sizeError && fileSize > kMaxSavedGameBytes) {
        KeepDamagedSave(name, "the file is far too large to be a saved game");
    } else if (data.Exists(name)) {
        if (auto bytes = data.Read(name)) {
            const auto* first = reinterpret_cast<const uint8_t*>(bytes->data());
            GameDecodeResult decoded = DecodeSavedGame(std::span<const uint8_t>(first, bytes->size()), BoardSize());
            if (decoded) game = std::move(*decoded.game);
            else KeepDamagedSave(name, decoded.error);
        } else {
            KeepDamagedSave(name, "the file cannot be read");
        }
    }

    const std::vector<int32_t>* lists[3] = {&game.deck0, &game.deck1, &game.deck2};
    const int32_t types[3] = {game.deck0type, game.deck1type, game.deck2type};
    for (size_t n = 0; n < 3 && n < deck.size(); ++n)
        if (Deck* d = deck[n].Get(); d && !lists[n]->empty())
            d->CreateItems(types[n], std::vector<int>(lists[n]->begin(), lists[n]->end()));

    const int size = BoardSize();
    if (!game.onBoardValues.empty()) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const auto at = static_cast<size_t>(y * size + x);
                if (at < game.onBoardValues.size() && game.onBoardValues[at] > 0)
                    CreateBoardPiece(x, y, game.onBoardValues[at]);
            }
        }
    }

    totalScore = game.totalScore;
    if (IScoreDisplay* s = ScoreDisplay()) s->DisplayValue(totalScore);

    User* user = LocalUser();
    auto it = user->highScore.find(difficulty);
    if (it == user->highScore.end()) {
        user->highScore[difficulty] = game.bestScore;
    } else if (it->second < game.bestScore) {
        it->second = game.bestScore;
        // Only the saved game knew this best (the app stopped before the game ended); put it in
        // the record's file too, or the next re-read of the record would drop it for good.
        if (LoginManager* login = LoginManager::instance.Get()) {
            login->UpdateHighScore(difficulty, game.bestScore);
            user = LocalUser();
        }
    }
    if (IScoreDisplay* b = BestDisplay()) b->DisplayValue(BestScore());

    inGame = true;
    firstDropLocations.reset();
    SetCanDrag();
}

// ---------------------------------------------------------------- helpers

GamePiece* GameController::CreateBoardPiece(int x, int y, int value) {
    Base* board = myBase.Get();
    rt::GameObject* cell = board ? board->Cell(x, y) : nullptr;
    const auto index = static_cast<size_t>(difficulty);
    if (!cell || index >= pieceTemplates.size()) return nullptr;
    rt::GameObject* obj = GetWorld().Instantiate(pieceTemplates[index], cell);
    GamePiece* piece = obj ? obj->GetComponent<GamePiece>() : nullptr;
    if (!piece) return nullptr;
    piece->SetValue(value);
    if (piece->box2D) piece->box2D->SetEnabled(true);
    return piece;
}

User* GameController::LocalUser() {
    if (LoginManager* login = LoginManager::instance.Get()) {
        if (!login->localUser) login->GetLocalUser();
        if (login->localUser) return &*login->localUser;
    }
    if (!fallbackUser) {
        rt::Log::Error("GameController: no local user record; best scores are kept for this screen only");
        fallbackUser = std::make_shared<User>();
    }
    return fallbackUser.get();
}

int32_t GameController::BestScore() {
    User* user = LocalUser();
    auto it = user->highScore.find(difficulty);
    return it == user->highScore.end() ? 0 : it->second;
}

int GameController::BoardSize() const {
    if (Base* board = myBase.Get(); board && board->size > 0) return board->size;
    return Parameters::baseSize(difficulty);
}

IScoreDisplay* GameController::ScoreDisplay() const { return FindInterface<IScoreDisplay>(scorePanel.Get()); }
IScoreDisplay* GameController::BestDisplay() const { return FindInterface<IScoreDisplay>(scorePanelBest.Get()); }

}  // namespace veltrane
