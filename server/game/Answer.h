// What a request gets back: a JSON object whose "status" is "ok" on success, and the HTTP code
// that goes with it (clients look only at the body).
#pragma once

#include <json/value.h>

namespace server {

struct Answer {
    int httpStatus = 200;
    Json::Value body{Json::objectValue};
};

// `body` with "status": "ok" added.
Answer accepted(Json::Value body = Json::Value(Json::objectValue));

// A refusal: nothing was changed. `status` says why ("invalid_key", "insufficient_credits" ...).
Answer refused(int httpStatus, const char* status);

}  // namespace server
