#include "Loomcut/RootComponent.h"

#include <QVBoxLayout>

#include "Modules/Captions/UI/CaptionsContrainer.h"
#include "Modules/Root/AppStore.h"

namespace tessaloom::loomcut {

RootComponent::RootComponent() {
    setObjectName(QStringLiteral("loomcutRootComponent"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void RootComponent::setProps(const Props& props) {
    props_ = props;
    if (captions_) return;
    auto store = appStore();
    if (!store) return;
    captions_ = new CaptionsContrainer(std::move(store), std::nullopt, launchAgent_, this);
    layout()->addWidget(captions_);
    // Props arrive when the container loads, on its first show: the tool appears with it.
    captions_->show();
}

}  // namespace tessaloom::loomcut
