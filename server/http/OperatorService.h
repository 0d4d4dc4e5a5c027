// The operator's endpoints, served on their own address and never on the players' port:
//   GET /metrics       Prometheus metrics (text exposition format)
//   GET /healthz       the process is alive
//   GET /readyz        it takes players: storage reachable, schema there, not draining (else 503)
//   GET /ops           the operator page, its stylesheet and script; the page holds no figures
//   GET /ops/figures   the page's live figures as JSON, only with "Authorization: Bearer <token>"
//                      (the setting operator_token, compared in constant time; else 401)
#pragma once

#include "core/Log.h"
#include "http/HttpFront.h"
#include "http/OperatorFigures.h"

namespace server {

class OperatorService {
public:
    OperatorService(OperatorSources sources, LogSink log);

    // Runs on an operator thread.
    FrontAnswer answer(const FrontRequest& request) const;

private:
    FrontAnswer figures(const FrontRequest& request) const;

    OperatorSources m_sources;
    LogSink m_log;
};

}  // namespace server
