#pragma once

#include <memory>

#include "Code/Common/Models/Section.h"
#include "Modules/Root/AppState.h"
#include "Modules/SectionDetails/UI/SectionDetailsComponent.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// The page of section `id`, as the main catalog's "show more" opens it. It follows the page's form
// and flow, the stored sections and the stored section items; opening shows the section's own items
// at once and asks for page 1, and the sort picker writes the order and asks for page 1 again.
class SectionDetailsContainer final : public unaflow::Container<AppState, SectionDetailsComponent> {
public:
    SectionDetailsContainer(std::shared_ptr<Store> store, Section::Id id, QWidget* parent = nullptr);

    const Section::Id& id() const { return id_; }

    // The next page, unless the last page was reached or a page is loading.
    static void loadNewPageIfNeeded(Store& store);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
    void onContainerDidLoad(Store& store) override;

private:
    Section::Id id_;
};

}  // namespace tessaloom
