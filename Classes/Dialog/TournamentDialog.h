// Tells a player who scored in the tournament that just ended the place reached; for the first
// three places also the prize, and the account is fetched again because the server has credited
// it. Closes by itself after 30 seconds.
#pragma once

#include <string>

#include "Dialog/Dialog.h"
#include "Network/GetUserInfoAPI.h"
#include "Network/GGHTTPRequestDelegate.h"

class TournamentDialog : public Dialog, public GGHTTPRequestDelegate {
public:
    static constexpr float kAutoCloseSeconds = 30.0f;

    // Null when the player has no place in the range list or won nothing.
    static TournamentDialog* create();
    bool init() override;
    ~TournamentDialog() override;

    void keypadPress(int keyCode) override;
    void requestFinished(GGHTTPRequest* request) override;
    void requestFailed(GGHTTPRequest* request) override;
    void closeAction();

    void onEnter() override;
    void onExit() override;
    void dialogWillAppear() override;
    void dialogWillDisappear() override;
    void dialogDidDisappear() override;

    // What the dialog says for a place; empty for no place.
    static std::string placeText(int rank);
    // "st", "nd", "rd" or "th".
    static const char* ordinalSuffix(int rank);

    bool isRefreshingAccount() const { return static_cast<bool>(m_getUserInfoAPI); }
    GetUserInfoAPI* getUserInfoRequest() const { return m_getUserInfoAPI.get(); }

private:
    void cancelRequest();

    engine::RefPtr<GetUserInfoAPI> m_getUserInfoAPI;
};
