/*
 * Keeps a menu action's enabled state in step with the updater model and passes a choice on to it.
 * The constructor sets the starting state, then subscribes; later reports are posted to the
 * action's thread.
 */
#include "Modules/Root/UI/CheckForUpdatesAction.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>

#include "Platform/Localizer.h"

namespace tessaloom {

CheckForUpdatesAction::CheckForUpdatesAction(std::shared_ptr<UpdaterViewModel> model, QObject* parent)
    : QAction(QString::fromStdString(platform::Localizer::localized("Check for Updates\u2026")), parent),
      model_(std::move(model)) {
    setObjectName(QStringLiteral("checkForUpdates"));
    setMenuRole(QAction::ApplicationSpecificRole);
    setEnabled(model_->canCheckForUpdates());
    model_->observe([self = QPointer<CheckForUpdatesAction>(this)](bool) {
        // Read the model again on arrival: the newest answer wins whatever order the posts run in.
        if (!self) return;
        // The action can be destroyed between the post and its run, hence the second check of self
        // inside.
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (self) self->setEnabled(self->model_->canCheckForUpdates());
            },
            Qt::QueuedConnection);
    });
    connect(this, &QAction::triggered, this, [this] {
        // Asked again because the enabled state follows through a queued call and can lag behind
        // the model.
        if (model_->canCheckForUpdates()) model_->checkForUpdates();
    });
}

}  // namespace tessaloom
