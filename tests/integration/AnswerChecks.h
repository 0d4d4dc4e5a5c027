// Holds what the client decoded to what the server sent, member by member, read from the raw
// body with a JSON library of its own.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

#include "Network/ClassicSlotsBasicAPI.h"
#include "Network/MatchInfo.h"

Json::Value parseJson(const std::string& body);

// Every result, the account after the spin, the win tiers and the bet index.
void expectSpinDecodedAsSent(const Json::Value& answer, const ClassicSlotsBasicAPI& spin);

// A "top_ranks" or "player_range" list; only the player range carries ranks.
void expectRankingDecodedAsSent(const Json::Value& sent, const std::vector<MatchInfo>& decoded, bool withRank);

std::vector<int> intList(const Json::Value& array);
std::vector<std::vector<int>> intMatrix(const Json::Value& array);
