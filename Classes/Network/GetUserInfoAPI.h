// Refreshes the balance, id and name of the logged-in player.
#pragma once

#include "Network/BaseNetworkRequest.h"

class GetUserInfoAPI : public BaseNetworkRequest {
public:
    static GetUserInfoAPI* create(GGHTTPRequestDelegate* delegate);

    void decode(std::string body) override;
    using BaseNetworkRequest::decode;
};
