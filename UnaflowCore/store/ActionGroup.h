#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/SourcePos.h"

namespace unaflow {

// Several actions dispatched as one. The store reduces the members one after the other, in their
// order, and hands each member to the middlewares and loggers before it reduces the next, so the
// middlewares see member 2 with the state after member 1. A group inside a group contributes its
// members in place; a group may be empty (dispatching it does nothing).
//
// Built conditionally:
//
//     ActionGroup group{SetUserSignedIn{user}, AsignIn{}};          // members take the group's position
//     group.add(LoadUserInfo{});                                     // this member takes its own line
//     group.addIf(token.empty(), ShowSignIn{});                      // absent when the condition fails
//     ActionGroup other{std::optional<LoadUserInfo>{}};               // an absent optional adds nothing
//
// Two groups are equal when their actions are equal in order; positions take no part.
class ActionGroup {
public:
    struct Member {
        AnyAction action;
        SourcePos position;
    };

    // One element of the braced list: an action, an optional action (absent: nothing), or a group
    // (its members, with their own positions).
    class Item {
    public:
        template <class A>
            requires Action<std::remove_cvref_t<A>>
        Item(A&& action) : action_(AnyAction(std::forward<A>(action))) {}  // NOLINT(google-explicit-constructor)
        Item(AnyAction action) : action_(std::move(action)) {}  // NOLINT(google-explicit-constructor)
        template <class A>
            requires Action<A>
        Item(std::optional<A> action) {  // NOLINT(google-explicit-constructor)
            if (action) action_.emplace(std::move(*action));
        }
        Item(std::nullopt_t) {}  // NOLINT(google-explicit-constructor)

    private:
        friend class ActionGroup;
        std::optional<AnyAction> action_;
    };

    ActionGroup() = default;
    ActionGroup(std::initializer_list<Item> items, SourcePos position = SourceLocation::current()) {
        for (const Item& item : items) {
            if (item.action_) add(*item.action_, position);
        }
    }

    ActionGroup& add(AnyAction action, SourcePos position = SourceLocation::current()) {
        if (const auto* group = action.as<ActionGroup>()) {
            members_.insert(members_.end(), group->members_.begin(), group->members_.end());
        } else {
            members_.push_back(Member{std::move(action), std::move(position)});
        }
        return *this;
    }
    template <class A>
        requires Action<A>
    ActionGroup& add(const std::optional<A>& action, SourcePos position = SourceLocation::current()) {
        if (action) add(AnyAction(*action), std::move(position));
        return *this;
    }
    ActionGroup& addIf(bool condition, AnyAction action, SourcePos position = SourceLocation::current()) {
        if (condition) add(std::move(action), std::move(position));
        return *this;
    }

    const std::vector<Member>& members() const { return members_; }
    std::size_t size() const { return members_.size(); }
    bool empty() const { return members_.empty(); }

    // "ActionGroup(" followed by the members' descriptions, comma-separated, and ")".
    std::string description() const {
        std::string text = "ActionGroup(";
        for (std::size_t i = 0; i < members_.size(); ++i) {
            if (i > 0) text += ", ";
            text += members_[i].action.description();
        }
        return text + ")";
    }

    friend bool operator==(const ActionGroup& a, const ActionGroup& b) {
        if (a.members_.size() != b.members_.size()) return false;
        for (std::size_t i = 0; i < a.members_.size(); ++i) {
            if (!(a.members_[i].action == b.members_[i].action)) return false;
        }
        return true;
    }

private:
    std::vector<Member> members_;
};

}  // namespace unaflow
