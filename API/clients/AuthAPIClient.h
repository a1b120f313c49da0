#pragma once

#include <stop_token>
#include <string>
#include <string_view>
#include <variant>

#include "API/transport/HTTPURLResponse.h"
#include "API/models/UserStorable.h"
#include "BaseKit/Bytes.h"
#include "UnaflowCore/runtime/Publisher.h"

// Sign-up, sign-in (with e-mail and password or through an identity provider), loading the signed-in
// user with a stored token, and the password reset. E-mail addresses are sent in full Unicode lower
// case; every other value exactly as given. None of these calls sends an "Authorization" field but
// userInfo, and the three calls that yield a user take the session token from the answer's
// "Authorization" field (see injectSessionToken).
//
// Each call exists twice: a blocking form that takes a std::stop_token (run it on the task pool; it
// throws APIError, TransportError, basekit::DecodingError or unaflow::CancellationError), and the
// cold publisher form of the same name with "Publisher" appended, which runs the blocking form on the
// shared task pool. Results without a value are std::monostate in the publisher form.
namespace api::AuthAPIClient {

UserStorable socialAuth(std::string_view accessKey, std::string_view provider, std::string_view email,
                        std::string_view name, std::stop_token stop);
void signUp(std::string_view email, std::string_view password, std::string_view confirm, std::stop_token stop);
UserStorable signIn(std::string_view email, std::string_view password, std::stop_token stop);
UserStorable userInfo(std::string_view token, std::stop_token stop);
// Writes one line with the answer's size ("27 bytes") to standard output, failed answers included.
void passwordReset(std::string_view email, std::stop_token stop);

unaflow::Publisher<UserStorable> socialAuthPublisher(std::string accessKey, std::string provider, std::string email,
                                                     std::string name);
unaflow::Publisher<std::monostate> signUpPublisher(std::string email, std::string password, std::string confirm);
unaflow::Publisher<UserStorable> signInPublisher(std::string email, std::string password);
unaflow::Publisher<UserStorable> userInfoPublisher(std::string token);
unaflow::Publisher<std::monostate> passwordResetPublisher(std::string email);

// The backend sends the session token in the answer's "Authorization" field and the user under the
// body's member "user". When the answer is HTTP and its body a JSON object whose "user" is an object,
// the result is that object alone with its "token" set to the field's value (the empty text without
// the field; the field's name is matched without regard to case). Anything else passes unchanged,
// error bodies included, so the status check still sees them.
basekit::Bytes injectSessionToken(const basekit::Bytes& data, const HTTPURLResponse* response);

}  // namespace api::AuthAPIClient
