// The screen of one slot machine and the base of every machine: the panel with the balance,
// total-bet and win labels, the spin, auto-spin, machine and bet buttons, the message display,
// the reel background the machine puts its reels on, the effects layer for win highlights, and
// the spin cycle around the machine's own request and play-out: the coin check, the local
// deduction of the bet, the end-of-spin check that decides whether auto-spin goes on, the
// account refresh and the advertising hook.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Widget/CounterFont.h"
#include "Network/ClassicSlotsBasicAPI.h"
#include "Network/GGHTTPRequestDelegate.h"
#include "Network/SpinData.h"
#include "Network/WheelImageData.h"
#include "Scene/GameScene/SlotsLayer/BetRangeViewDelegate.h"
#include "Scene/GameScene/SlotsLayer/SlotsDelegate.h"
#include "engine/base/Value.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Layer.h"

class BetRangeView;
class DisplayScreen;
class GGButton;
class LightNumberLabel;
class PaylineLight;
class SlotsColumn;
class WinStage;

namespace engine {
class Dictionary;
}

class BasicSlots : public engine::Layer, public BetRangeViewDelegate, public GGHTTPRequestDelegate {
public:
    static constexpr const char* kLabelFont = kCounterFont;
    static constexpr float kLabelFontSize = kCounterFontSize;
    // Auto-spin pauses before the next spin, after a win and after a loss.
    static constexpr float kAutoSpinWinPause = 1.0f;
    static constexpr float kAutoSpinLossPause = 0.2f;
    // The first reel stops this long after the answer, each next one 0.2 s later.
    static constexpr float kFirstStopDelay = 0.5f;
    static constexpr float kStopStagger = 0.2f;
    // Too few coins for a spin: the message strip says so this long before the store opens.
    static constexpr float kShortCoinsNoticeSeconds = 1.2f;
    static constexpr const char* kShortCoinsMessage = "NOT ENOUGH COINS";
    // The WIN box counts a win below the celebrated tiers up this long.
    static constexpr float kWinCountSeconds = 1.0f;

    ~BasicSlots() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void onBetSelected(int bet) override;
    void onBetCanceled() override;
    void requestFinished(GGHTTPRequest* request) override;
    void requestFailed(GGHTTPRequest* request) override;
    virtual void preLoadingResources() = 0;
    virtual void releaseResources();
    virtual void onSpin() = 0;
    virtual int getLinesCount() const;
    virtual engine::Vec2 buildIconPosition(int reel) const;
    // `delay` (may be null) holds back the next auto-spin by that many seconds.
    virtual void onCheckFinished(long long win, engine::Float* delay);
    virtual void showConnectionErrorDlg();

    void stopMachine(const SpinData& result, float delay);
    void syncAccount();
    int getBet() const { return m_bet; }
    int totalBetPerSpin() const { return m_bet * getLinesCount(); }
    static WheelImageData createWheelImgDt(std::string image, int level);
    // `first` and the following arguments up to the first that is 0 or less.
    static std::vector<int> createOrders(int first, ...);

    // Reached from the remote control through the selector.
    void onClkSpin();
    void onClkAutoSpin();
    void onClkPrev();
    void onClkNext();
    void prevSlots();
    void nextSlots();
    void onSwapFinished();
    void addBet();
    void reduceBet();
    void showSpin();
    void showAutoSpin();
    engine::Vec2 getSpinPos() const;
    engine::Vec2 getPrevPos() const;
    engine::Vec2 getNextPos() const;
    engine::Vec2 getBetPos() const;
    void setFlag(const std::string& badge);

    void betSelect();
    void dismissBetRange();
    void spinAction();
    void lockSpin();
    void unlockSpin(float delay);

    int m_autoSpin = 0;
    engine::Sprite* m_panel = nullptr;
    LightNumberLabel* m_creditLabel = nullptr;
    LightNumberLabel* m_totalBetLabel = nullptr;
    LightNumberLabel* m_winLabel = nullptr;
    GGButton* m_spinBtn = nullptr;
    GGButton* m_autoSpinBtn = nullptr;
    GGButton* m_prevBtn = nullptr;
    GGButton* m_nextBtn = nullptr;
    GGButton* m_betLabelBtn = nullptr;
    GGButton* m_betOpenBtn = nullptr;
    engine::Sprite* m_betCloseSprite = nullptr;
    bool m_canSpin = false;
    bool m_canBet = false;
    bool m_canPrev = false;
    bool m_canNext = false;
    DisplayScreen* m_displayScreen = nullptr;
    BetRangeView* m_betRangeView = nullptr;
    engine::Layer* m_wheelLayer = nullptr;
    engine::Layer* m_effectLayer = nullptr;
    // The one owner of the machine's bet choice; the player state holds a copy (selectBetAt).
    int m_betIndex = 0;
    int m_bet = 0;
    bool m_isSpinning = false;
    bool m_isSwapLocked = false;
    SlotsDelegate* m_delegate = nullptr;
    engine::RefPtr<ClassicSlotsBasicAPI> m_spinAPI;
    std::vector<SlotsColumn*> m_columns;
    std::map<int, WheelImageData> m_images;
    unsigned int m_spinSoundId = 0;
    unsigned int m_winSoundId = 0;
    std::vector<SpinData> m_spinData;
    std::vector<int> m_bigWinTypes;
    int m_machineId = 0;
    // What plays over the machine after a spin, and the glow of a winning pay line.
    WinStage* m_winStage = nullptr;
    PaylineLight* m_paylineLight = nullptr;
    // The total bet the running or last spin was sent with: the bet keys may have moved since.
    int m_spinTotalBet = 0;

protected:
    // The continuation of the end-of-spin check, with "won" and, when given, "delay".
    void _onCheckFinished(engine::Dictionary* check);
    void updateCredit(engine::Ref* duration);
    // The balance label's one counter: to the player's coins over `seconds`, at once for 0.
    void countBalance(float seconds);
    // Says that the coins do not cover the bet, then opens the store.
    void openStoreForShortCoins();
    // Auto-spin off, and the spin button back where the auto-spin button was.
    void stopAutoSpin();
    // The WIN box counts from what it shows up to `win` over `seconds`.
    void countWin(long long win, float seconds);
    // The message strip names the win ("WIN 400").
    void announceWin(long long win);
    // The lit symbols and the lit pay line of the last result go.
    void clearWinHighlights();
    void lightPayline(const engine::Sprite* marker);

private:
    void initLayers();
    void initLabel();
    void initBtns();
    void initWheelBg();
    void initPayline();
    bool initWinStage();
    void initBetRange();
    // Every key or click that reaches the machine passes here first.
    void hurryOrLeaveCelebration();
    // The next spin of a running auto-spin, unless auto-spin was turned off during the pause.
    void continueAutoSpin();
    void showAutoSpinPictures();
    // The bet at `index` of the player's list (clamped to it), and its copy in the player state.
    void selectBetAt(int index);

    engine::Layer* m_root = nullptr;
    engine::Layer* m_buttonLayer = nullptr;
    engine::Layer* m_paylineLayer = nullptr;
    engine::Sprite* m_payline = nullptr;
};
