// Collects the daily bonus.
#pragma once

#include "Network/BaseNetworkRequest.h"

class CollectDailyBonusAPI : public BaseNetworkRequest {
public:
    static CollectDailyBonusAPI* create(GGHTTPRequestDelegate* delegate);

    // m_success stays true when an accepted answer lacks a usable balance and the old one is kept.
    void decode(std::string body) override;
    using BaseNetworkRequest::decode;
};
