#include "Modules/Root/LoadUserMiddleware.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "API/clients/AuthAPIClient.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Modules/Root/RootFlow.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

namespace {

// A server's text may hold line breaks; the refresh reports on one line.
std::string oneLine(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

}  // namespace

std::vector<std::type_index> LoadUserMiddleware::actionTypes() const {
    return unaflow::actionTypesOf<Actions::LoadUserInfo>();
}

void LoadUserMiddleware::reduce(const unaflow::AnyAction& action, const AppState& state) {
    if (!action.is<Actions::LoadUserInfo>()) return;
    const std::uint64_t request = ++latest_;
    loading_ = true;
    const std::weak_ptr<unaflow::Middleware<AppState>> weak = weak_from_this();
    const auto self = [weak]() -> std::shared_ptr<LoadUserMiddleware> {
        return std::static_pointer_cast<LoadUserMiddleware>(weak.lock());
    };
    // Assigning over the handle cancels the request before it; answers are delivered on the queue,
    // after this block, so neither handler can run before the handle is stored.
    cancellable_ = api::AuthAPIClient::userInfoPublisher(state.userForm.user().token.value_or(""))
                       .receiveOn(queue())
                       .sink(
                           [self, request](api::UserStorable record) {
                               const auto alive = self();
                               if (!alive || alive->latest_ != request) return;
                               alive->finish(request);
                               if (const auto store = alive->store()) {
                                   store->dispatch(unaflow::AnyAction(unaflow::ActionGroup{
                                       unaflow::Actions::DidLoadItem<User>(User(record), RootFlow::id())}));
                               }
                           },
                           [self, request](std::optional<std::exception_ptr> failure) {
                               const auto alive = self();
                               if (!alive || alive->latest_ != request) return;
                               alive->finish(request);
                               if (failure) std::cout << oneLine(unaflow::localizedDescription(*failure)) << std::endl;
                           });
}

void LoadUserMiddleware::finish(std::uint64_t request) {
    if (request != latest_) return;
    loading_ = false;
    // The subscription is ending by itself: drop the handle without cancelling it.
    cancellable_.release();
}

}  // namespace tessaloom
