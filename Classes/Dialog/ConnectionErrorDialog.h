// Tells the player that the game could not reach or was refused by a service, and which service
// and where, with a button that closes it and runs an optional retry action once. Back quits
// the game.
#pragma once

#include <map>
#include <string>

#include "Dialog/Dialog.h"
#include "Network/ServiceAddress.h"
#include "engine/actions/CallFunc.h"

enum connect_error_code {
    kConnectErrorNetwork = 0,
    kConnectErrorAccount = 1,
    kConnectErrorCode2 = 2,
    kConnectErrorCode3 = 3,
    kConnectErrorDailyBonus = 4,
    kConnectErrorCollectCoins = 5,
    kConnectErrorMatch = 6,
    kConnectErrorLogin = 7,
};

class ConnectionErrorDialog : public Dialog {
public:
    // `retry` may be null: the dialog then only closes itself.
    static ConnectionErrorDialog* create(connect_error_code code, engine::CallFunc* retry,
                                         GameService service = GameService::Account);
    bool init(connect_error_code code, engine::CallFunc* retry, GameService service);

    void confirmAction();
    void keypadPress(int keyCode) override;
    void dialogWillAppear() override;
    void dialogDidDisappear() override;
    // A retry action never run is let go with the dialog's scene.
    void onExit() override;

    bool hasRetryAction() const { return static_cast<bool>(m_retryAction); }
    // The line under the text that names the service.
    const engine::Label* getServiceLabel() const { return m_serviceLabel; }
    // Text and button kind ("RETRY" or "CONFIRM") of each code, filled on first use.
    static std::map<int, std::string> s_errorDes;
    static std::map<int, std::string> s_clsBtnDes;
    static void initErrorDes();

private:
    engine::RefPtr<engine::CallFunc> m_retryAction;
    engine::Label* m_serviceLabel = nullptr;
};
