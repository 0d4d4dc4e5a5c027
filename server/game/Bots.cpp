#include "game/Bots.h"

#include <array>
#include <string>

#include "game/Accounts.h"
#include "game/Catalog.h"
#include "game/Spins.h"
#include "game/ThreadRandom.h"
#include "slots/MachineCatalogue.h"

namespace server {
namespace {

constexpr std::array<const char*, 12> kBotNames = {"Lucky Lin",  "Rosa B.",  "Ace Okafor", "Mila K.",
                                                   "Jonas W.",   "Priya S.", "Tomas R.",   "Hana Sato",
                                                   "Big Ed",     "Noor A.",  "Kai Lund",   "Dottie M."};
// Bots play the lower half of the bet list, so they rarely outgrow a player.
constexpr int kBotBetChoices = 5;
// The fifth and highest bet a bot draws is 1000, so a bot at this threshold can still pay for 20
// of them.
constexpr int64_t kBotTopUpBelow = 20000;
constexpr int64_t kBotTopUpTo = 200000;

std::vector<int64_t> ensureBots(const GameContext& context, int count) {
    std::vector<int64_t> ids;
    context.storage.write([&](Connection& connection) {
        ids = botAccounts(connection);
        while (static_cast<int>(ids.size()) < count) {
            NewAccount bot;
            // Names repeat when there are more bots than names: the 13th bot takes the first name
            // again.
            bot.name = kBotNames[ids.size() % kBotNames.size()];
            bot.credits = kBotTopUpTo;
            bot.now = context.nowMilliseconds();
            bot.bonusDueAt = bot.now;
            bot.isBot = true;
            ids.push_back(createAccount(connection, bot));
        }
    });
    // Drops surplus bots from the list but not from the database: with five stored and a count of
    // 3, the three oldest play. The constructor has already ruled out a count of 0 or less.
    ids.resize(static_cast<size_t>(count));
    return ids;
}

}  // namespace

Bots::Bots(const GameContext& context, LogSink log) : m_context(context), m_log(std::move(log)) {
    if (context.settings.bots <= 0) {
        return;
    }
    // An exception here leaves the constructor before any thread exists, while one thrown in run()
    // is logged and the next round tries again.
    followClaim();
    m_thread = std::thread([this] { run(); });
}

Bots::~Bots() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void Bots::run() {
    const auto interval = std::chrono::milliseconds(m_context.settings.botIntervalMs);
    std::unique_lock lock(m_mutex);
    // Returns false on a timeout, which starts a round, and true once stopping, which ends the
    // loop. The first spin therefore comes one interval after the start.
    while (!m_wake.wait_for(lock, interval, [this] { return m_stopping; })) {
        // The lock is released during database work, so the destructor can set m_stopping without
        // waiting for the round.
        lock.unlock();
        try {
            followClaim();
            if (!m_ids.empty()) {
                spinOnce();
            }
        } catch (const std::exception& error) {
            m_log(std::string("bot spin failed: ") + error.what());
        }
        lock.lock();
    }
}

// Of several servers on one database, one runs the bots; the others keep asking, so one of them
// takes over when it ends or loses its claim.
void Bots::followClaim() {
    const bool claimed = m_context.storage.claimBackgroundWork();
    if (claimed && m_ids.empty()) {
        m_ids = ensureBots(m_context, m_context.settings.bots);
        m_context.metrics->botsPlaying = static_cast<int64_t>(m_ids.size());
        m_log("bots: " + std::to_string(m_ids.size()) + " playing from this server");
    } else if (!claimed && !m_ids.empty()) {
        m_ids.clear();
        m_context.metrics->botsPlaying = 0;
        m_log("bots: another server plays them now");
    }
}

void Bots::spinOnce() {
    slots::Random& random = threadRandom();
    const int64_t bot = m_ids[random.below(static_cast<uint32_t>(m_ids.size()))];
    const auto machines = slots::machineCatalogue();
    const int machine = machines[random.below(static_cast<uint32_t>(machines.size()))].id;
    const int64_t bet = allowedBets()[random.below(kBotBetChoices)];
    // The condition on credits inside the UPDATE leaves a bot that still has enough untouched.
    m_context.storage.write([&](Connection& connection) {
        auto topUp = connection.prepare("UPDATE accounts SET credits = ? WHERE id = ? AND credits < ?");
        topUp->bindAll(kBotTopUpTo, bot, kBotTopUpBelow);
        topUp->run();
    });
    playSpin(m_context, {machine, bet, bot});
}

}  // namespace server
