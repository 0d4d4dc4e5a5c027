#include "Network/ServiceAddress.h"

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"

std::string hostOfAddress(std::string_view address) {
    const std::size_t scheme = address.find("://");
    std::string_view rest = scheme == std::string_view::npos ? address : address.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // A user name and password before the host are nobody's business on the screen.
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) {
        rest.remove_prefix(at + 1);
    }
    return std::string(rest);
}

std::string describeService(GameService service) {
    const bool account = service == GameService::Account;
    const std::string host =
        hostOfAddress(account ? BuildSettings::accountUrl() : DataCenter::getInstance()->m_classicSlotsApi);
    const std::string name = account ? "Account service" : "Game service";
    return host.empty() ? name : name + ": " + host;
}
