/*
 * Lets the scene play the same way with or without a server. Each request ends in one settling
 * method, whether it succeeded, was refused, failed or never started, and that method drops the
 * request, updates the online flag where needed and calls the waiting handler once. Going offline
 * lasts until another log-in succeeds, and spins are then worked out on the device.
 */
#include "DemoSpinClient.h"

#include <utility>

#include "DemoLocalSpin.h"
#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "Network/ClassicSlotsBasicAPI.h"
#include "Network/LoginAPI.h"
#include "engine/base/Log.h"

namespace host::demo {
namespace {

// A balance to play with when no account could be reached.
constexpr long long kOfflineCoins = 250000;

void cancel(engine::RefPtr<GGHTTPRequest>& request) {
    if (request) {
        request->cancel();
        request.reset();
    }
}

}  // namespace

DemoSpinClient::~DemoSpinClient() {
    cancel(m_login);
    cancel(m_spin);
}

void DemoSpinClient::logIn(LoginHandler done) {
    // A second call replaces the first, whose handler is then dropped uncalled.
    cancel(m_login);
    m_loginDone = std::move(done);
    engine::log("demo: logging in as a guest at %s", BuildSettings::accountUrl().c_str());
    m_login = LoginAPI::create(this);
    if (!m_login || !m_login->start()) {
        loginSettled(false, "the log-in request could not be started");
    }
}

bool DemoSpinClient::spin(const DemoMachine& machine, int bet, SpinHandler done) {
    if (isBusy()) {
        return false;
    }
    m_spinDone = std::move(done);
    m_spinMachine = machine;
    m_spinBet = bet;
    if (!m_online) {
        // Offline is no failure, so no reason is passed; the handler runs before this returns.
        spinSettled(nullptr, {});
        return true;
    }
    m_spin = machine.createSpinRequest(this, bet);
    if (!m_spin || !m_spin->start()) {
        spinSettled(nullptr, "the spin request could not be started");
    }
    return true;
}

void DemoSpinClient::requestFinished(GGHTTPRequest* request) {
    if (m_login == request) {
        const auto* login = dynamic_cast<const BaseNetworkRequest*>(request);
        // The reason is passed on success too, where loginSettled() and the scene ignore it.
        loginSettled(login && login->m_success, "the account service refused the guest log-in");
    } else if (m_spin == request) {
        const auto* spinRequest = dynamic_cast<const ClassicSlotsBasicAPI*>(request);
        if (spinRequest && spinRequest->m_success && !spinRequest->m_spins.empty()) {
            // Copied because spinSettled() resets m_spin, which may free the request that holds
            // the original.
            const SpinData result = spinRequest->m_spins.front();
            spinSettled(&result, {});
        } else {
            spinSettled(nullptr, "the game service refused the spin");
        }
    }
}

void DemoSpinClient::requestFailed(GGHTTPRequest* request) {
    // Cuts the query off the URL, so its parameters stay out of this message; without a '?' find
    // gives npos and the whole URL is kept. Built first, since settling lets go of the request.
    const std::string reason = "no answer from " + request->getUrl().substr(0, request->getUrl().find('?')) +
                               " (" + request->getErrorMessage() + ")";
    if (m_login == request) {
        loginSettled(false, reason);
    } else if (m_spin == request) {
        spinSettled(nullptr, reason);
    }
}

void DemoSpinClient::loginSettled(bool online, const std::string& reason) {
    m_login.reset();
    m_online = online;
    DataCenter& data = *DataCenter::getInstance();
    if (!online) {
        engine::log("demo: server unreachable: %s; playing offline with local random stops", reason.c_str());
        data.setCoin(kOfflineCoins);
    }
    if (m_loginDone) {
        // Emptying the member before the call lets the handler log in again without its new
        // handler being wiped.
        std::exchange(m_loginDone, nullptr)(online, reason);
    }
}

void DemoSpinClient::spinSettled(const SpinData* serverResult, const std::string& failure) {
    m_spin.reset();
    if (!failure.empty()) {
        engine::log("demo: spin failed: %s; playing offline with local random stops from now on", failure.c_str());
        m_online = false;
    }
    const SpinData result = serverResult ? *serverResult : spinLocally(m_spinMachine, m_spinBet);
    if (m_spinDone) {
        std::exchange(m_spinDone, nullptr)(result, serverResult != nullptr);
    }
}

}  // namespace host::demo
