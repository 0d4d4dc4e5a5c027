#include "Dialog/ConnectionErrorDialog.h"

#include "Data/CustomUtil.h"
#include "Dialog/DialogParts.h"
#include "Platform/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/scene/KeypadDispatcher.h"

using namespace engine;

std::map<int, std::string> ConnectionErrorDialog::s_errorDes;
std::map<int, std::string> ConnectionErrorDialog::s_clsBtnDes;

namespace {

constexpr const char* kRetry = "RETRY";
constexpr const char* kConfirm = "CONFIRM";
// The service's line sits between the divider and the text's box, quieter than the text: below
// the text it would crowd the button's focus frame.
constexpr float kServiceFontSize = 22.0f;
constexpr float kServiceY = 438.0f;
constexpr Color3B kServiceColor{200, 190, 230};

}  // namespace

void ConnectionErrorDialog::initErrorDes() {
    const std::string network = "Unable to reach the game server.\nPlease check your network\nand try again.";
    if (s_errorDes.empty()) {
        s_errorDes = {
            {kConnectErrorNetwork, network},
            {kConnectErrorAccount, "Unable to load your account.\nThe server might be busy.\nPlease try again later."},
            {kConnectErrorCode2, network},
            {kConnectErrorCode3, network},
            {kConnectErrorDailyBonus, "Unable to get your daily bonus.\nYou might have it already."},
            {kConnectErrorCollectCoins, "Unable to get your coins.\nPlease check your network\nand try again."},
            {kConnectErrorMatch,
             "Unable to load the tournament.\nPlease check your network\nand try again, or play\nwithout it."},
            {kConnectErrorLogin, "Failed to connect to the server.\nPlease try again."},
        };
    }
    if (s_clsBtnDes.empty()) {
        s_clsBtnDes = {
            {kConnectErrorNetwork, kRetry},   {kConnectErrorAccount, kRetry},    {kConnectErrorCode2, kRetry},
            {kConnectErrorCode3, kRetry},     {kConnectErrorDailyBonus, kConfirm}, {kConnectErrorCollectCoins, kRetry},
            {kConnectErrorMatch, kConfirm},   {kConnectErrorLogin, kRetry},
        };
    }
}

ConnectionErrorDialog* ConnectionErrorDialog::create(connect_error_code code, CallFunc* retry, GameService service) {
    return createAutoreleased<ConnectionErrorDialog>(code, retry, service);
}

bool ConnectionErrorDialog::init(connect_error_code code, CallFunc* retry, GameService service) {
    if (!Dialog::init()) {
        return false;
    }
    initErrorDes();
    m_retryAction = retry;
    // An unknown code shows no text rather than inventing one; its button is a retry.
    const auto text = s_errorDes.find(code);
    const auto kind = s_clsBtnDes.find(code);
    dialog_parts::addMessagePanel(getContentNode(), "dlg_message_title.png",
                                  text == s_errorDes.end() ? std::string() : text->second, TextHAlignment::Left);
    m_serviceLabel = Label::create(describeService(service), "Arial", kServiceFontSize);
    m_serviceLabel->setColor(kServiceColor);
    m_serviceLabel->setPosition(480, kServiceY);
    getContentNode()->addChild(m_serviceLabel);
    log("error code = %d", static_cast<int>(code));
    const bool retryKind = kind == s_clsBtnDes.end() || kind->second == kRetry;
    m_buttonFocus.attach({dialog_parts::addMessageButton(getContentNode(), retryKind ? "dlg_retry_btn.png" : "dlg_confirm_btn.png",
                                                   dialog_parts::kSingleButtonX, [this] { confirmAction(); })},
                   0);
    setKeypadEnabled(true);
    return true;
}

// Does the same for either button kind: whether anything is retried depends only on an action
// having been passed in.
void ConnectionErrorDialog::confirmAction() {
    // Taken out before closing: a dialog never shown leaves its scene at once in dismiss(), which
    // would let the action go unrun; and the action may replace the scene and release the dialog.
    const RefPtr<CallFunc> retry = std::move(m_retryAction);
    SoundManager::getInstance()->playClick();
    dismiss();
    if (retry) {
        retry->execute();
    }
}

void ConnectionErrorDialog::keypadPress(int keyCode) {
    if (keyCode == keys::kCenter) {
        m_buttonFocus.pressFocused();
    } else if (keyCode == keys::kBack) {
        CustomUtil::gameExit();
    }
}

void ConnectionErrorDialog::dialogWillAppear() { setDialogShowing(true); }

void ConnectionErrorDialog::dialogDidDisappear() { setDialogShowing(false); }

void ConnectionErrorDialog::onExit() {
    m_retryAction.reset();
    Dialog::onExit();
}
