#include "Modules/Captions/UI/CaptionsContrainer.h"

#include <utility>

#include <QPushButton>
#include <QVBoxLayout>

#include "Modules/Root/UI/StandInScreen.h"

namespace tessaloom {

CaptionsContrainer::CaptionsContrainer(std::function<void()> backToApp, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("captions"));
    auto* layout = new QVBoxLayout(this);
    auto* back = new QPushButton(QStringLiteral("Back to app"));
    back->setObjectName(QStringLiteral("captionsBackToApp"));
    connect(back, &QPushButton::clicked, this, [backToApp = std::move(backToApp)] {
        if (backToApp) backToApp();
    });
    layout->addWidget(back, 0, Qt::AlignLeft);
    layout->addWidget(new StandInScreen(QStringLiteral("Captions"), QStringLiteral("The captions tool opens here.")), 1);
}

}  // namespace tessaloom
