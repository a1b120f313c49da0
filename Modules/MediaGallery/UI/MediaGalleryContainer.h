#pragma once

#include <functional>
#include <memory>

#include "Code/Common/Models/PluginPreviewSection.h"
#include "Modules/MediaGallery/UI/MediaGalleryComponent.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the store to MediaGalleryComponent for one media section. When it loads it writes the section
// into the gallery's form and asks for page 1, as one group; when it disappears it resets the form
// (a page still on its way is then dropped by the gallery's middleware). It follows the stored
// sections and previews and the gallery's form and flow. `dismiss` closes the sheet that shows it.
class MediaGalleryContainer final : public unaflow::Container<AppState, MediaGalleryComponent> {
public:
    MediaGalleryContainer(std::shared_ptr<Store> store, PluginPreviewSection::Id id, std::function<void()> dismiss,
                          QWidget* parent = nullptr);
    ~MediaGalleryContainer() override { disappear(); }  // closed with its sheet, never hidden: reset all the same

    // Asks for the next page, unless the last page was reached or a page is being loaded.
    void loadNewPageIfNeeded(Store& store) const;

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
    void onContainerDidLoad(Store& store) override;
    void onContainerDisappear(Store& store) override;

private:
    PluginPreviewSection::Id id_;
    std::function<void()> dismiss_;
};

}  // namespace tessaloom
