#pragma once

#include <functional>
#include <memory>

#include "Code/Common/Models/PluginPreview.h"
#include "Modules/PreviewDetails/UI/PreviewDetailsComponent.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the store to PreviewDetailsComponent for one stored preview. It follows AllPluginPreviews
// alone, so a newer copy of the preview shows at once. Each load records the analytics event
// Actions::ApluginPreviewOpened with the preview's identifier and name (nothing when no preview is
// stored under the identifier). `dismiss` closes the sheet that shows it.
class PreviewDetailsContainer final : public unaflow::Container<AppState, PreviewDetailsComponent> {
public:
    PreviewDetailsContainer(std::shared_ptr<Store> store, PluginPreview::Id id, std::function<void()> dismiss,
                            QWidget* parent = nullptr);

    PluginPreview::Id id() const { return id_; }

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
    void onContainerDidLoad(Store& store) override;

private:
    PluginPreview::Id id_;
    std::function<void()> dismiss_;
};

}  // namespace tessaloom
