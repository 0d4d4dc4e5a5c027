/*
 * Builds the JSON replies; "status" is written last, so it replaces one already in the body.
 */
#include "game/Answer.h"

namespace server {

Answer accepted(Json::Value body) {
    body["status"] = "ok";
    return {200, std::move(body)};
}

Answer refused(int httpStatus, const char* status) {
    Answer answer{httpStatus, Json::Value(Json::objectValue)};
    answer.body["status"] = status;
    return answer;
}

}  // namespace server
