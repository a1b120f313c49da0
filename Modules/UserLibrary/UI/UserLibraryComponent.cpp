#include "Modules/UserLibrary/UI/UserLibraryComponent.h"

#include <QVBoxLayout>

#include "Modules/Root/UI/StandInScreen.h"

namespace tessaloom {

// STAND-IN body: replaced with the library view.
UserLibraryComponent::UserLibraryComponent() {
    setObjectName(QStringLiteral("userLibraryComponent"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new StandInScreen(QStringLiteral("My library"), QStringLiteral("Your plugins appear here."), this));
}

void UserLibraryComponent::setProps(const Props& props) { props_ = props; }

}  // namespace tessaloom
