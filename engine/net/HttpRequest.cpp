/*
 * Builds requests and responses as autoreleased objects; a response is filled once in `init`,
 * which takes over the body and error text by move.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create() { return createAutoreleased<HttpRequest>(); }

HttpResponse* HttpResponse::create(HttpRequest* request, bool succeeded, long responseCode, std::vector<char> body,
                                   std::string error) {
    return createAutoreleased<HttpResponse>(request, succeeded, responseCode, std::move(body), std::move(error));
}

bool HttpResponse::init(HttpRequest* request, bool succeeded, long responseCode, std::vector<char> body, std::string error) {
    // The counted reference keeps the request alive as long as its response.
    m_request = request;
    m_succeeded = succeeded;
    m_responseCode = responseCode;
    m_body = std::move(body);
    m_error = std::move(error);
    return true;
}

}  // namespace engine
