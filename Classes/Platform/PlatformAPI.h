// The game's only door to the platform shell: device identifier, avatar folder, advertising and
// offer walls, the Facebook log-in, the store and the update page; and the operations behind the
// entry points the shell calls back (log-in results, signed purchase-check addresses, crediting).
// Each shell operation calls one static method of the installed shell: the Java shell through JNI
// on the device, the desktop stand-in otherwise.
#pragma once

#include <memory>
#include <string>

#include "Platform/PlatformShell.h"

class PlatformAPI {
public:
    // The shell the operations call; null puts the desktop stand-in back.
    static void setShell(std::unique_ptr<PlatformShell> shell);
    static PlatformShell& shell();

    // A stable device identifier; asked once and cached (an empty answer is asked again).
    static std::string getUUID();
    // A writable folder for downloaded avatars, ending in "/"; "NONE" from the shell means the
    // engine's writable path. Cached after the first answer.
    static std::string getAvatarDir();

    static void initAppLovin();
    // Skipped, with a log line, once the player has paid.
    static void showAppLovin();
    static void initTapjoy();
    static void initFyber();
    // Starts a Facebook log-in; the result arrives as "FACEBOOK_LOGIN_SUCCESS" (with the token)
    // or "FACEBOOK_LOGIN_FAILED".
    static void loginFacebook();
    // Starts the store purchase of a package for the player.
    static void buyItem(const std::string& productId, const std::string& playerId);
    // Opens the update address of the log-in answer, or the game's store page without one.
    static void showUpdate();

    // Nothing to do on this platform; the calls stay where the game makes them.
    static void adApplovin();
    static void initAppflood();
    static void idleTimerDisabled(bool disabled);

    // Behind the entry points the shell calls.
    static std::string getUserId();
    static void facebookLoginSuccess(const std::string& accessToken);
    static void facebookLoginFailed();
    // The signed addresses at which the account service checks a store receipt.
    static std::string getPayUrl(const std::string& data, const std::string& signature);
    static std::string getAmazonPayUrl(const std::string& data, const std::string& userId);
    // Credits the balances of a confirmed purchase (a JSON text from the shell).
    static void googlePayFinish(const std::string& result);
    // A picked avatar picture for the observer, which is then forgotten (the game sets none).
    static void uplodAvatar(int result, const std::string& path);

    // Forgets the cached texts, for tests that install another shell.
    static void resetCache();

private:
    static void callVoid(const char* method);
    static void callVoid(const char* method, const std::string& argument);
    static std::string callText(const char* method);

    static std::unique_ptr<PlatformShell> s_shell;
    static std::string s_uuid;
    static std::string m_avatarpath;
};
