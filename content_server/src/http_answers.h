#pragma once

#include "typed_value.h"

#include <httplib.h>
#include <string>

namespace quillmere::content {

void answerJson(httplib::Response& response, int httpStatus, const Json& body);

// {"error":{"code","message","status"}}, as the content store answers.
void answerContentError(httplib::Response& response, int httpStatus, const std::string& status,
                        const std::string& message);

// {"error":{"code","message","errors":[{"message","domain","reason"}]}}, as the account service answers;
// `message` is its error code.
void answerAccountError(httplib::Response& response, int httpStatus, const std::string& message);

// Paths of the account service's two hosts, served under one origin as their emulator does.
bool isAccountServicePath(const std::string& path);

} // namespace quillmere::content
