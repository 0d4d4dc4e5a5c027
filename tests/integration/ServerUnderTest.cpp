#include "ServerUnderTest.h"

ServerUnderTest::ServerUnderTest(server::Settings settings, const std::string& dataDir)
    : m_settings(std::move(settings)), m_databasePath(dataDir + "/lanterna.db") {
    m_settings.port = 0;
    m_settings.dataDir = dataDir;
    server::ServerOptions options{m_settings};
    options.clock = [this] { return m_now.load(); };
    options.log = [this](const std::string& line) {
        const std::lock_guard lock(m_logMutex);
        m_log.push_back(line);
    };
    m_server = std::make_unique<server::Server>(std::move(options));
    m_server->start();
}

ServerUnderTest::~ServerUnderTest() { m_server->stop(); }

std::vector<std::string> ServerUnderTest::logLines() const {
    const std::lock_guard lock(m_logMutex);
    return m_log;
}
