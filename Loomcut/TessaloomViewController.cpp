/*
 * Ties the life of the root view to the visibility of this widget. Qt's show, hide and resize
 * events are passed on to the three view methods: a show builds a fresh RootApp in the layout, and
 * a hide saves the captions session from the application's store. The services stay in the
 * controller, because each appearance builds its RootApp from them again.
 */
#include "Loomcut/TessaloomViewController.h"

#include <iostream>
#include <utility>

#include <QHideEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "Modules/Root/AppStore.h"
#include "Modules/Root/OpenCaptionsSession.h"
#include "Platform/EnvironmentConfig.h"
#include "Platform/SilentAnalytics.h"
#include "Platform/SilentCrashReporter.h"

namespace tessaloom {

TessaloomViewController::Services TessaloomViewController::Services::production() {
    Services services;
    services.crashReporter = std::make_shared<platform::SilentCrashReporter>();
    services.analytics = std::make_shared<platform::SilentAnalytics>();
    services.host = platform::ExtensionHost();
    services.rootApp = loomcut::RootApp::Services::production();
    return services;
}

TessaloomViewController::TessaloomViewController(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), layout_(new QVBoxLayout(this)) {
    setObjectName(QString::fromStdString(nibName()));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    setMinimumSize(minimumWidth, minimumHeight);
}

// The root view ends its store's work before the controller's other members go.
TessaloomViewController::~TessaloomViewController() { delete myView_.data(); }

std::string TessaloomViewController::nibName() { return "TessaloomViewController"; }

std::string TessaloomViewController::hostInfoString() const { return services_.host ? services_.host->hostInfoString() : ""; }

void TessaloomViewController::viewWillAppear() {
    // The Linux client needs no configuration file, so none can be missing.
    if (services_.crashReporter && !services_.crashReporter->isStarted()) services_.crashReporter->start(std::string());
    if (services_.analytics) {
        services_.analytics->start(
            platform::EnvironmentConfig::stringValue(platform::EnvironmentConfig::Key::analyticsServiceKey));
    }
    // The old root view and its store finish before the new store starts writing.
    delete myView_.data();
    // On the first appearance the QPointer is null, so the deletion above does nothing; later it
    // has already taken the old view out of the layout.
    myView_ = new loomcut::RootApp(services_.rootApp);
    layout_->addWidget(myView_);
    myView_->show();  // shown with the controller when it is not on screen yet
}

void TessaloomViewController::viewWillDisappear() {
    // Without standard defaults there is nowhere to keep the session, so nothing is saved. The
    // program also calls this as it quits, without a hide event.
    if (services_.rootApp.standardDefaults) OpenCaptionsSession::saveIfOpen(appStore(), *services_.rootApp.standardDefaults);
}

void TessaloomViewController::viewDidLayout() {
    const QRect frame = geometry();
    // The position is relative to the parent widget: a view that fills a 1180 by 760 window prints
    // (0, 0, 1180, 760).
    std::cout << "Parent frame: (" << frame.x() << ", " << frame.y() << ", " << frame.width() << ", " << frame.height()
              << ")" << std::endl;
}

void TessaloomViewController::showEvent(QShowEvent* event) {
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. Rebuilding the root view for those would end its running downloads and
    // transcriptions.
    if (!event->spontaneous()) viewWillAppear();
    QWidget::showEvent(event);
}

void TessaloomViewController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The same test as in showEvent keeps the two paired: minimising the window neither saves here
    // nor leads to a rebuild.
    if (!event->spontaneous()) viewWillDisappear();
}

void TessaloomViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    viewDidLayout();
}

}  // namespace tessaloom
