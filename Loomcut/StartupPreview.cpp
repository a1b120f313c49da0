#include "Loomcut/StartupPreview.h"

#include <QVBoxLayout>

#include "BaseKit/InMemorySafetyStorage.h"
#include "Modules/Root/AppStore.h"
#include "Tessaloom/FirstFrame.h"

namespace tessaloom::loomcut {

StartupPreview::StartupPreview(const RootApp::Services& services, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("loomcutStartupPreview"));
    RootApp::prepare(services);

    AppServices inMemory;
    inMemory.keychain = std::make_shared<basekit::InMemorySafetyStorage>();
    inMemory.groupDefaults = std::make_shared<basekit::InMemorySafetyStorage>();
    store_ = RootApp::Store::create(AppState(inMemory), {}, unaflow::StoreRuntime{services.mainExecutor, services.pool, nullptr});
    // The screens inside the root follow the application's store: this one, until the root view's.
    setAppStore(store_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    container_ = new RootContainer(store_, nullptr);
    layout->addWidget(container_);
    new PreviewInputBlock(this);
}

StartupPreview::~StartupPreview() {
    // Its screens observe its store: they go first. A store the root view has not replaced yet (the
    // window closed first) goes with it.
    delete container_;
    if (appStore() == store_) setAppStore(nullptr);
}

}  // namespace tessaloom::loomcut
