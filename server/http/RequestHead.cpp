#include "http/RequestHead.h"

#include <boost/beast/http/error.hpp>

namespace server {

namespace http = boost::beast::http;

RequestHead::RequestHead(size_t maxBytes, int maxFields) : m_maxFields(maxFields) {
    header_limit(maxBytes);
    // Bodies are refused whatever their length, once the head is in.
    body_limit(boost::none);
}

void RequestHead::on_request_impl(http::verb method, string_view methodText, string_view target, int version,
                                  error_code&) {
    m_method = method;
    m_methodText.assign(methodText.data(), methodText.size());
    m_target.assign(target.data(), target.size());
    m_version = version;
}

void RequestHead::on_response_impl(int, string_view, int, error_code& error) { error = http::error::bad_version; }

void RequestHead::on_field_impl(http::field name, string_view, string_view value, error_code& error) {
    // Many tiny fields cost more to hold than their bytes suggest; keep-alive and length are
    // tracked by the parser itself.
    if (++m_fields > m_maxFields) {
        error = http::error::header_limit;
        return;
    }
    if (name == http::field::authorization) {
        m_authorization.assign(value.data(), value.size());
    }
}

void RequestHead::on_header_impl(error_code&) {}

// The body callbacks run only if a caller parses past the head, which the front never does.
void RequestHead::on_body_init_impl(const boost::optional<std::uint64_t>&, error_code& error) {
    error = http::error::body_limit;
}

size_t RequestHead::on_body_impl(string_view, error_code& error) {
    error = http::error::body_limit;
    return 0;
}

void RequestHead::on_chunk_header_impl(std::uint64_t, string_view, error_code& error) {
    error = http::error::body_limit;
}

size_t RequestHead::on_chunk_body_impl(std::uint64_t, string_view, error_code& error) {
    error = http::error::body_limit;
    return 0;
}

void RequestHead::on_finish_impl(error_code&) {}

}  // namespace server
