// The game's door to the platform shell: device identifier, advertising and offer walls, and
// the store's signed purchase-check addresses and crediting. On the desktop there is no shell
// yet: the device identifier comes from the build settings and the shell calls only log.
#pragma once

#include <string>

class PlatformAPI {
public:
    // A stable device identifier; asked once and cached (an empty answer is asked again).
    static std::string getUUID();

    static void adApplovin();
    static void initTapjoy();
    static void initFyber();
    static void initAppflood();
    // An interstitial advertisement; never for a player who has paid.
    static void showAppLovin();
    // Keeps the screen awake (auto-spin); nothing to do on this platform.
    static void idleTimerDisabled(bool disabled);

    // The signed addresses at which the account service checks a store receipt.
    static std::string getPayUrl(const std::string& data, const std::string& signature);
    static std::string getAmazonPayUrl(const std::string& data, const std::string& userId);
    // Credits the balances of a confirmed purchase (a JSON text from the shell).
    static void googlePayFinish(const std::string& result);

private:
    // Stands in for a call of the shell's static method until the desktop has a shell.
    static void callShell(const char* method);

    static std::string s_uuid;
};
