/*
 * Draws the local leaderboard and the toast cards on behalf of the device services. Awake
 * registers both presenters and OnDestroy takes them away again. A board request reaches
 * ShowBoard, which refills the rows and folds the screen open; a toast replaces the one before it
 * and is removed by its own timer.
 */
#include "sdk/LeaderboardPanel.hpp"

#include <algorithm>

#include "audio/AudioManager.hpp"
#include "audio/SoundName.hpp"
#include "engine/core/Core.hpp"
#include "engine/ui/Text.hpp"

using namespace engine;

namespace {

// Toasts go by real time: the game clock may stand still while one is up.
class ToastTimer : public Component {
  SKID_COMPONENT(ToastTimer)
 public:
  // Seconds left to show. It has to be set right after the component is added, since 0 would
  // destroy the card on the first Update.
  float left = 0.0f;
  void Update() override {
    left -= Time::unscaledDeltaTime;
    if (left <= 0.0f) Destroy(gameObject());
  }
};

// Gives null once the timer has destroyed the card, so the next toast then has nothing to remove.
Ref<GameObject> g_toast;

void SetText(GameObject* row, const char* child, const std::string& text) {
  // A missing row, child or label is skipped without a message.
  if (!row) return;
  if (Transform* t = row->transform()->Find(child))
    if (auto* label = t->gameObject()->GetComponent<ui::Text>()) label->text = text;
}

}  // namespace

void ShowToastCard(const std::string& text, float seconds) {
  if (GameObject* old = g_toast.Get()) Destroy(old);
  GameObject* card = Instantiate(Resources::Load<Prefab>("Prefab/UI/Toast"));
  if (!card) return;
  if (auto* label = card->GetComponentInChildren<ui::Text>()) label->text = text;
  card->AddComponent<ToastTimer>()->left = seconds;
  g_toast = card;
}

void LeaderboardPanel::Awake() {
  Screen::Awake();
  // The desktop services draw through the game; a phone's services have their own screens.
  auto& services = DeviceServices::Get();
  // Looks the panel up when called instead of capturing this, so a request that finds no panel
  // does nothing.
  services.SetLeaderboardPresenter([](const std::string& id) {
    if (LeaderboardPanel* p = LeaderboardPanel::Instance()) p->ShowBoard(id);
  });
  services.SetToastPresenter(ShowToastCard);
}

void LeaderboardPanel::Start() {
  ListenButton("SetActive/Card/CloseButton", [this] { OnCloseBtnClick(); });
  ShowNow(false);
}

void LeaderboardPanel::OnDestroy() {
  auto& services = DeviceServices::Get();
  services.SetLeaderboardPresenter(nullptr);
  services.SetToastPresenter(nullptr);
}

void LeaderboardPanel::ShowBoard(const std::string& boardId) {
  boardShown = boardId;
  rowsShown.clear();
  // A run's rank is its position in this list, so the list has to come best first.
  const std::vector<LeaderboardEntry> board = DeviceServices::Get().LocalBoard(boardId);
  long long newest = 0;
  for (const auto& e : board) newest = std::max(newest, e.order);
  // A null entry hides its row, and a row object that is not found is left out of rowsShown too.
  // The newest run at rank 2 with 1500 points is listed as "2 1500 *".
  auto fill = [&](GameObject* row, int rank, const LeaderboardEntry* e) {
    if (!row) return;
    row->SetActive(e != nullptr);
    if (!e) return;
    SetText(row, "Rank", std::to_string(rank) + ".");
    SetText(row, "Score", std::to_string(e->score));
    if (Transform* mark = row->transform()->Find("New")) mark->gameObject()->SetActive(e->order == newest);
    rowsShown.push_back(std::to_string(rank) + " " + std::to_string(e->score) + (e->order == newest ? " *" : ""));
  };
  bool newestListed = false;
  // Visits all kRows rows even on a short board, so rows left from an earlier one are hidden: with
  // 3 runs, Row3 to Row9 go off.
  for (int i = 0; i < kRows; ++i) {
    const LeaderboardEntry* e = i < static_cast<int>(board.size()) ? &board[i] : nullptr;
    newestListed = newestListed || (e && e->order == newest);
    fill(PartObject("SetActive/Card/Rows/Row" + std::to_string(i)), i + 1, e);
  }
  // The newest run below the best ten still gets its line, with its place.
  const LeaderboardEntry* own = nullptr;
  int ownRank = 0;
  // With 14 runs and the newest at index 11, no row above lists it, so YourRun shows rank 12. If
  // it is already listed, the loop does not run, own stays null and the line is hidden.
  for (size_t i = 0; !newestListed && i < board.size(); ++i)
    if (board[i].order == newest) own = &board[i], ownRank = static_cast<int>(i) + 1;
  fill(PartObject("SetActive/Card/Rows/YourRun"), ownRank, own);
  if (GameObject* empty = PartObject("SetActive/Card/Empty")) empty->SetActive(board.empty());
  OnSetLeaderboardPanelActive(true);
}

void LeaderboardPanel::OnSetLeaderboardPanelActive(bool active) {
  if (active)
    FoldShow();
  else
    FoldClose();
}

void LeaderboardPanel::OnCloseBtnClick() {
  if (auto* a = AudioManager::Instance()) a->PlaySound(SoundName::normal_Btn);
  Debug::Log("normal50");
  OnSetLeaderboardPanelActive(false);
}
