/*
 * Signs an address with the current player id, read from DataCenter at the time of the call.
 */
#include "Network/PlayerAddress.h"

#include "Data/DataCenter.h"
#include "Network/RequestSigning.h"

std::string signedPlayerAddress(std::string_view path) {
    return request_signing::signedAccountAddress(path, {{"playerId", DataCenter::getInstance()->m_playerId}},
                                                 {"playerId"});
}
