// The guest log-in: the device identifier is the account.
#pragma once

#include "Network/BaseNetworkRequest.h"

class LoginAPI : public BaseNetworkRequest {
public:
    static LoginAPI* create(GGHTTPRequestDelegate* delegate);

    void decode(std::string body) override;
    using BaseNetworkRequest::decode;
};
