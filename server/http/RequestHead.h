// The head of one request, parsed under a cap on its size and on its number of fields. Only what
// answering needs is kept (method, target, version, keep-alive), so a request costs no more than
// its target. Every route is a GET, so a body is never read: its presence is left for the caller
// to refuse before any of it is taken in.
#pragma once

#include <boost/beast/http/basic_parser.hpp>

#include <string>
#include <string_view>

namespace server {

class RequestHead final : public boost::beast::http::basic_parser<true> {
public:
    RequestHead(size_t maxBytes, int maxFields);

    boost::beast::http::verb method() const { return m_method; }
    const std::string& methodText() const { return m_methodText; }
    std::string& target() { return m_target; }
    // The Authorization field as sent; the operator's endpoints read their token from it.
    std::string& authorization() { return m_authorization; }
    int version() const { return m_version; }
    // A body follows the head (a length above zero, or chunks).
    bool hasBody() const { return is_header_done() && !is_done(); }

private:
    using error_code = boost::beast::error_code;
    using string_view = boost::beast::string_view;

    void on_request_impl(boost::beast::http::verb method, string_view methodText, string_view target, int version,
                         error_code& error) override;
    void on_response_impl(int code, string_view reason, int version, error_code& error) override;
    void on_field_impl(boost::beast::http::field name, string_view nameText, string_view value,
                       error_code& error) override;
    void on_header_impl(error_code& error) override;
    void on_body_init_impl(const boost::optional<std::uint64_t>& length, error_code& error) override;
    size_t on_body_impl(string_view body, error_code& error) override;
    void on_chunk_header_impl(std::uint64_t size, string_view extensions, error_code& error) override;
    size_t on_chunk_body_impl(std::uint64_t remain, string_view body, error_code& error) override;
    void on_finish_impl(error_code& error) override;

    int m_maxFields;
    int m_fields = 0;
    boost::beast::http::verb m_method = boost::beast::http::verb::unknown;
    std::string m_methodText;
    std::string m_target;
    std::string m_authorization;
    int m_version = 11;
};

}  // namespace server
