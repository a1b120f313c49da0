#pragma once

// A small application state for the store tests: a root form with a field observer, a form with a
// nested part, a counter flow, a history of what the parts saw, and a copy-on-write collection.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/CopyOnWrite.h"
#include "UnaflowCore/store/FieldPath.h"
#include "UnaflowCore/store/RecordDescription.h"
#include "UnaflowCore/store/Reducing.h"
#include "unaflow/TestActions.h"

namespace storetest {

using unaflowtest::Increment;

// Carries who dispatched it, for the ordering tests with many threads.
struct Tagged {
    int thread = 0;
    int sequence = 0;
    friend bool operator==(const Tagged&, const Tagged&) = default;
};

struct Rename {
    std::string name;
    friend bool operator==(const Rename&, const Rename&) = default;
};

struct LoadPage {
    int page = 1;
    friend bool operator==(const LoadPage&, const LoadPage&) = default;
};

// Makes a part throw while reducing.
struct Boom {
    friend bool operator==(const Boom&, const Boom&) = default;
};

// Makes the echo part run its side effect.
struct Trigger {
    friend bool operator==(const Trigger&, const Trigger&) = default;
};

struct Progress {
    int percent = 0;
    static constexpr bool loggedOnlyWhenVerbose = true;
    friend bool operator==(const Progress&, const Progress&) = default;
};

struct SignIn {
    std::string email;
    std::string password;
    std::string description() const {
        return unaflow::RecordDescription("SignIn").field("email", email).field("password", password).str();
    }
    friend bool operator==(const SignIn&, const SignIn&) = default;
};

// The root form: writing selectedMenuItem through its path also remembers it as reserved (a property
// observer), and every action its reducer sees is counted.
struct RootForm {
    int selectedMenuItem = 0;
    int reservedMenuItem = 0;
    std::string email;
    std::string password;
    int reduceCalls = 0;

    void reduce(const unaflow::AnyAction&) { ++reduceCalls; }

    static unaflow::FieldPath<RootForm, int> selectedMenuItemPath() {
        return UNAFLOW_FIELD(RootForm, selectedMenuItem).withSetter([](RootForm& form, int item) {
            form.selectedMenuItem = item;
            form.reservedMenuItem = item;
        });
    }

    friend bool operator==(const RootForm&, const RootForm&) = default;
};

// A nested part, reduced by its form before the form's own cases.
struct Pager {
    std::vector<int> pages;
    void reduce(const unaflow::AnyAction& action) {
        if (const auto* load = action.as<LoadPage>()) pages.push_back(load->page);
    }
    friend bool operator==(const Pager&, const Pager&) = default;
};

struct CatalogForm {
    Pager pager;
    std::string name;
    // How many pages the nested pager held when this form's own LoadPage case ran.
    int pagesSeenByOwnCase = -1;

    void reduce(const unaflow::AnyAction& action) {
        unaflow::reducePart(pager, action);
        if (action.is<LoadPage>()) pagesSeenByOwnCase = static_cast<int>(pager.pages.size());
        if (const auto* rename = action.as<Rename>()) name = rename->name;
    }
    friend bool operator==(const CatalogForm&, const CatalogForm&) = default;
};

struct CounterFlow {
    int count = 0;
    void reduce(const unaflow::AnyAction& action) {
        if (const auto* increment = action.as<Increment>()) count += increment->by;
        if (action.is<Tagged>()) ++count;
        if (action.is<Boom>()) throw std::runtime_error("boom");
    }
    friend bool operator==(const CounterFlow&, const CounterFlow&) = default;
};

// The type names of the actions the parts reduced, in order (field updates excluded: the root form
// takes those, not its reducer).
struct History {
    std::vector<std::string> seen;
    void reduce(const unaflow::AnyAction& action) {
        if (!action.fieldUpdate()) seen.push_back(action.typeName());
    }
    friend bool operator==(const History&, const History&) = default;
};

// Runs a test's side effect from inside its reducer when it reduces Trigger, as a reducer that
// dispatches or attaches would.
struct Echo {
    static inline std::function<void()> onTrigger;
    void reduce(const unaflow::AnyAction& action) {
        if (action.is<Trigger>() && onTrigger) onTrigger();
    }
    friend bool operator==(const Echo&, const Echo&) = default;
};

struct State {
    History history;
    RootForm rootForm;
    CatalogForm catalogForm;
    CounterFlow counter;
    Echo echo;
    unaflow::CopyOnWrite<std::map<int, std::string>> plugins;

    template <class Visitor>
    void forEachPart(Visitor&& visit) {
        visit(history);
        visit(rootForm);
        visit(catalogForm);
        visit(counter);
        visit(echo);
        visit(plugins);
    }
    friend bool operator==(const State&, const State&) = default;
};

}  // namespace storetest
