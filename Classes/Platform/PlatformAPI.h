// The game's door to the platform shell: device identifier, advertising and offer walls, and
// the store's signed purchase-check addresses and crediting, the Facebook log-in. On the desktop
// there is no shell yet: the device identifier and the Facebook token come from the build
// settings and the other shell calls only log.
#pragma once

#include <functional>
#include <string>

class PlatformAPI {
public:
    // A stable device identifier; asked once and cached (an empty answer is asked again).
    static std::string getUUID();
    // The folder for downloaded avatars, ending in "/"; asked once. The desktop has no folder of
    // its own ("NONE"), so it is the engine's writable path.
    static std::string getAvatarDir();

    static void adApplovin();
    static void initAppLovin();
    static void initTapjoy();
    static void initFyber();
    static void initAppflood();

    // Starts the store purchase of a package for the player.
    static void buyItem(const std::string& productId, const std::string& playerId);
    // Opens the update address of the log-in answer, or the game's store page without one.
    static void showUpdate();

    // Hears every call made to the shell: the method name and its text argument (empty for
    // methods without one). Lets the desktop stand in for the shell and tests see the calls.
    using ShellListener = std::function<void(const std::string& method, const std::string& argument)>;
    static void setShellListener(ShellListener listener);

    // The signed addresses at which the account service checks a store receipt.
    static std::string getPayUrl(const std::string& data, const std::string& signature);
    static std::string getAmazonPayUrl(const std::string& data, const std::string& userId);
    // Credits the balances of a confirmed purchase (a JSON text from the shell).
    static void googlePayFinish(const std::string& result);

    // Starts a Facebook log-in; the result arrives as "FACEBOOK_LOGIN_SUCCESS" (with the token)
    // or "FACEBOOK_LOGIN_FAILED".
    static void loginFacebook();
    static void facebookLoginSuccess(const std::string& accessToken);
    static void facebookLoginFailed();

private:
    // Stands in for a call of the shell's static method until the desktop has a shell.
    static void callShell(const char* method, const std::string& argument = std::string());

    static std::string s_uuid;
    static std::string s_avatarPath;
    static ShellListener s_shellListener;
};
