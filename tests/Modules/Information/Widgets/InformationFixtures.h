/*
 * Builds the information screen's props from plain values, so widget tests can set up a state
 * without a store. A test fills in the model, takes props from it and hands them to the screen.
 * Alert changes flow back into the model, and opened addresses end up in its recording opener,
 * where the test reads them.
 */
#pragma once

#include <algorithm>
#include <unordered_map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Code/Common/Catalog/SettingsLink.h"
#include "Modules/Information/UI/InformationComponent.h"
#include "Platform/DesktopWorkspace.h"
#include "Platform/RecordingUrlOpener.h"
#include "Unaflow/Qt/QtMainExecutor.h"

namespace tessaloom::informationtest {

inline SettingsLink link(std::int64_t id, std::string name, std::string body = "https://example.com/") {
    SettingsLink made;
    made.id = SettingsLink::Id{id};
    made.name = std::move(name);
    made.body = std::move(body);
    return made;
}

// The information screen's props from plain values: the links in order (all of them known to the
// lookup unless listed in `unknown`), opened through the desktop's rules into a recording opener.
struct Model {
    std::vector<SettingsLink> links;
    std::vector<SettingsLink::Id> unknown;
    bool isFirstLoading = false;
    InformationComponent::AlertStatus alert = InformationComponent::AlertStatus::dismissed();
    std::shared_ptr<platform::RecordingUrlOpener> opener = std::make_shared<platform::RecordingUrlOpener>();
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();

    // The alert binding points back at this model, so the model must outlive the screen. Links and
    // the loading flag are copied, so later changes to them need a fresh call.
    InformationComponent::Props props() {
        InformationComponent::Props props;
        std::unordered_map<SettingsLink::Id, SettingsLink> known;
        for (const auto& one : links) {
            // Every id is listed, but only known links reach the lookup and the shown links. With
            // links 1 and 99 and 99 unknown, the ids are 1 and 99 while only link 1 is shown.
            props.settingsLinks.push_back(one.id);
            if (std::find(unknown.begin(), unknown.end(), one.id) == unknown.end()) {
                known[one.id] = one;
                props.shownLinks.push_back(one);
            }
        }
        // The lookup owns its copy of the map, as the local one is gone once this method returns.
        props.settingsLinkById = [known](const SettingsLink::Id& id) -> std::optional<SettingsLink> {
            const auto found = known.find(id);
            if (found == known.end()) return std::nullopt;
            return found->second;
        };
        props.isFirstLoading = isFirstLoading;
        props.alertStatus = unaflow::Binding<InformationComponent::AlertStatus>([this] { return alert; },
                                                                                [this](const auto& status) { alert = status; });
        props.alertStatusValue = alert;
        props.main = main;
        props.workspace = std::make_shared<platform::DesktopWorkspace>(opener);
        return props;
    }
};

}  // namespace tessaloom::informationtest
