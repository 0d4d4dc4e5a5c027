// The tournament standings, decoded into MatchCenter.
#pragma once

#include "Network/BaseNetworkRequest.h"

class GetMatchAPI : public BaseNetworkRequest {
public:
    static GetMatchAPI* create(GGHTTPRequestDelegate* delegate);

    void decode(std::string body) override;
    using BaseNetworkRequest::decode;
};
