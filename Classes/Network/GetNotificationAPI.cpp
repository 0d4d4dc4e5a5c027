/*
 * Fetches the latest win and keeps it in the request object itself instead of a shared singleton,
 * so it has to be read from there after decode(). If the answer is not accepted, m_success is
 * cleared and the notification and m_cdTime stay as they were.
 */
#include "Network/GetNotificationAPI.h"

#include "Data/DataCenter.h"
#include "Network/JsonReading.h"

using namespace json_reading;

GetNotificationAPI* GetNotificationAPI::create(GGHTTPRequestDelegate* delegate) {
    const std::string url = DataCenter::getInstance()->m_classicSlotsApi + "/app/lastWin.getLastWin";
    return engine::createAutoreleased<GetNotificationAPI>(delegate, url.c_str(), kMethodGet, kRequestTimeout);
}

void GetNotificationAPI::decode(std::string body) {
    const json_reading::JsonDocument answer = acceptedAnswer(body);
    const json_reading::JsonValue& root = answer.root();
    if (json_reading::isNull(root)) {
        m_success = false;
        return;
    }
    // A missing object comes back as the null value, so the reads below give their defaults, such
    // as "unknown" for the name.
    const JsonValue& player = member(root, "player_info");
    ParticipantInfo& participant = m_notification.player;
    participant.playerId = readText(player, "playerId");
    participant.name = readText(player, "name", "unknown");
    participant.device = readInt(player, "device");
    participant.avatar = readText(player, "avatar");
    participant.credit = readInt64(player, "credit");
    participant.level = readInt(player, "level");
    participant.valid = true;

    const JsonValue& lastWin = member(root, "last_win");
    WinInfo& win = m_notification.lastWin;
    win.win = readInt64(lastWin, "win");
    win.uid = readText(lastWin, "uid");
    win.bet = readInt(lastWin, "bet");
    win.valid = true;

    m_notification.lastWinId = readInt(root, "last_win_id");
    m_notification.valid = true;
    // A missing "cd_time" gives -1, null gives 0 and 12.7 gives 12.
    m_cdTime = readInt(root, "cd_time", -1);
}
