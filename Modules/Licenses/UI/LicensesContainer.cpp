/*
 * Hands the store and parent to the base container and sets the object name.
 */
#include "Modules/Licenses/UI/LicensesContainer.h"

namespace tessaloom {

LicensesContainer::LicensesContainer(std::shared_ptr<Store> store, QWidget* parent) : Container(std::move(store), parent) {
    setObjectName(QStringLiteral("licensesContainer"));
}

}  // namespace tessaloom
