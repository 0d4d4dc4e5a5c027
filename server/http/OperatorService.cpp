#include "http/OperatorService.h"

#include <string_view>

#include "core/CompactJson.h"
#include "core/Crypto.h"
#include "http/OpsPage.h"

namespace server {
namespace {

constexpr std::string_view kBearer = "Bearer ";

FrontAnswer plainText(int httpStatus, std::string text) {
    return {httpStatus, std::move(text), "text/plain; charset=utf-8", {}};
}

FrontAnswer jsonAnswer(int httpStatus, const Json::Value& body) {
    return {httpStatus, compactJson(body), "application/json", {}};
}

std::string_view pathOf(std::string_view target) { return target.substr(0, target.find('?')); }

}  // namespace

OperatorService::OperatorService(OperatorSources sources, LogSink log)
    : m_sources(sources), m_log(std::move(log)) {}

FrontAnswer OperatorService::answer(const FrontRequest& request) const {
    const std::string_view path = pathOf(request.target);
    if (path == "/metrics") {
        return {200, metricsText(m_sources), "text/plain; version=0.0.4; charset=utf-8", {}};
    }
    if (path == "/healthz") {
        return plainText(200, "alive\n");
    }
    if (path == "/readyz") {
        const std::string reason = notReadyReason(m_sources);
        return reason.empty() ? plainText(200, "ready\n") : plainText(503, "not ready: " + reason + "\n");
    }
    if (path == "/ops/figures") {
        return figures(request);
    }
    if (const OpsPageFile* file = findOpsPageFile(path)) {
        return {200, std::string(file->content), std::string(file->contentType), {}};
    }
    return plainText(404, "not found\n");
}

FrontAnswer OperatorService::figures(const FrontRequest& request) const {
    const std::string& token = m_sources.context.settings.operatorToken;
    const std::string_view offered = std::string_view(request.authorization).starts_with(kBearer)
                                         ? std::string_view(request.authorization).substr(kBearer.size())
                                         : std::string_view();
    // An empty setting keeps the page shut rather than open to anyone.
    // Digests of equal length, so neither the content nor the length of the token leaks by timing.
    if (token.empty() || !equalsConstantTime(sha256Hex(offered), sha256Hex(token))) {
        m_log(token.empty() ? "operator: figures refused, no operator_token is set"
                            : "operator: figures refused, wrong or missing token");
        Json::Value body(Json::objectValue);
        body["status"] = "unauthorized";
        FrontAnswer refusal = jsonAnswer(401, body);
        refusal.authenticate = "Bearer realm=\"lanterna-ops\"";
        return refusal;
    }
    return jsonAnswer(200, operatorFigures(m_sources));
}

}  // namespace server
