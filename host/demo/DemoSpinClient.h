// The demo's side of the game services: the guest log-in, then one machine's spin request, both
// the game's own requests decoded into the player state. When the services cannot be reached
// (or refuse), it says why and deals every later spin on the device.
#pragma once

#include <functional>
#include <string>

#include "DemoMachines.h"
#include "Network/GGHTTPRequestDelegate.h"
#include "Network/SpinData.h"
#include "engine/base/Ref.h"

namespace host::demo {

class DemoSpinClient : public GGHTTPRequestDelegate {
public:
    // `online` false comes with the reason.
    using LoginHandler = std::function<void(bool online, const std::string& reason)>;
    // The first result of the spin; the player state already holds the balance after it.
    using SpinHandler = std::function<void(const SpinData& result, bool fromServer)>;

    DemoSpinClient() = default;
    ~DemoSpinClient() override;
    DemoSpinClient(const DemoSpinClient&) = delete;
    DemoSpinClient& operator=(const DemoSpinClient&) = delete;

    void logIn(LoginHandler done);
    // A spin while another is outstanding is refused (false).
    bool spin(const DemoMachine& machine, int bet, SpinHandler done);
    bool isOnline() const { return m_online; }
    bool isBusy() const { return m_login || m_spin; }

    void requestFinished(GGHTTPRequest* request) override;
    void requestFailed(GGHTTPRequest* request) override;

private:
    void loginSettled(bool online, const std::string& reason);
    void spinSettled(const SpinData* serverResult, const std::string& failure);

    engine::RefPtr<GGHTTPRequest> m_login;
    engine::RefPtr<GGHTTPRequest> m_spin;
    LoginHandler m_loginDone;
    SpinHandler m_spinDone;
    DemoMachine m_spinMachine;
    int m_spinBet = 0;
    bool m_online = false;
};

}  // namespace host::demo
