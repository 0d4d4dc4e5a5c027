/*
 * Gives the network tests a known starting point and tools to observe requests. SetUp builds a
 * temporary directory, opens the settings store inside it and resets the two singletons that
 * decoders write into; TearDown undoes this. The delegate counts callbacks, and expectedKey works
 * out a signature independently of the code under test.
 */
#include "NetworkTestSupport.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "Network/MatchCenter.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/base/SettingsStore.h"

void NetworkTest::SetUp() {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/lanterna-network-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_directory = std::string(pattern) + "/";
    engine::FileUtils::shared().setWritablePath(m_directory);
    // The store must be open on the empty directory before the player state is rebuilt, because a
    // new DataCenter loads its values from it.
    engine::SettingsStore::shared().open(m_directory + engine::SettingsStore::kFileName);
    BuildSettings::set("sign_secret", kTestSignSecret);
    *DataCenter::getInstance() = DataCenter();
    DataCenter::timeOffset = 0;
    resetMatchCenter();
}

void NetworkTest::TearDown() {
    engine::Director::shared().reset();
    // Pending autoreleased objects go while the directory still exists; it is removed last.
    engine::AutoreleasePool::shared().drain();
    std::filesystem::remove_all(m_directory);
}

void RecordingDelegate::requestFinished(GGHTTPRequest* request) {
    ++finished;
    // A borrowed pointer: the delegate does not keep the request alive.
    lastRequest = request;
}

void RecordingDelegate::requestFailed(GGHTTPRequest* request) {
    ++failed;
    lastRequest = request;
}

void RecordingDelegate::reset() {
    finished = 0;
    failed = 0;
    lastRequest = nullptr;
    progressCalls = 0;
    lastDone = 0;
    lastTotal = 0;
}

void RecordingDelegate::requestProgress(GGHTTPRequest*, long done, long total) {
    ++progressCalls;
    lastDone = done;
    lastTotal = total;
}

std::string expectedKey(const std::string& signatureText) {
    const std::string text = std::string(kTestSignSecret) + signatureText;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // Two hex digits and the terminating zero. A byte of 10 gives "0a", so sixteen bytes give
        // 32 characters.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

void resetMatchCenter() {
    MatchCenter& match = *MatchCenter::getInstance();
    match.m_topRanks.assign(3, MatchInfo());
    match.m_playerRange.assign(5, MatchInfo());
    match.m_jackpot = 0;
    match.m_endTime = 0;
    match.m_currentTime = 0;
    match.m_frozenEndTime = 0;
    match.m_receivedTime = 0;
    match.m_totalPlayers = 0;
    match.m_matchStatus = MatchCenter::kOther;
    match.m_currentTourId = -1;
}
