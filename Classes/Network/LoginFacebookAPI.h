// The Facebook log-in with the platform shell's access token. Its address carries the token
// and is never logged.
#pragma once

#include "Network/BaseNetworkRequest.h"

class LoginFacebookAPI : public BaseNetworkRequest {
public:
    static LoginFacebookAPI* create(GGHTTPRequestDelegate* delegate, const std::string& accessToken);

    void decode(std::string body) override;
    using BaseNetworkRequest::decode;
};
