// Collects the timed bonus.
#pragma once

#include "Network/BaseNetworkRequest.h"

class CollectBonusAPI : public BaseNetworkRequest {
public:
    static CollectBonusAPI* create(GGHTTPRequestDelegate* delegate);

    // Clears m_success for a refused answer, leaving the balance and the clock offset unchanged.
    void decode(std::string body) override;
    using BaseNetworkRequest::decode;
};
