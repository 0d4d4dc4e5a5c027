// The latest big win of another player, for the winner ticker.
#pragma once

#include "Network/BaseNetworkRequest.h"
#include "Network/NotificationInfo.h"

class GetNotificationAPI : public BaseNetworkRequest {
public:
    static GetNotificationAPI* create(GGHTTPRequestDelegate* delegate);

    void decode(std::string body) override;
    using BaseNetworkRequest::decode;

    NotificationInfo getNotification() const { return m_notification; }
    // Seconds until the ticker should ask again; -1 when the answer does not say.
    int getCDTime() const { return m_cdTime; }

private:
    NotificationInfo m_notification;
    int m_cdTime = -1;
};
