// When the timed bonus will be ready, and how much it pays.
#pragma once

#include "Network/BaseNetworkRequest.h"

class GetNextBonusTimeAPI : public BaseNetworkRequest {
public:
    static GetNextBonusTimeAPI* create(GGHTTPRequestDelegate* delegate);

    void decode(std::string body) override;
    using BaseNetworkRequest::decode;
};
