#include "Modules/SideBar/UI/SideBarComponent.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaloom {

SideBarComponent::SideBarComponent() {
    setObjectName(QStringLiteral("sideBar"));
    setFixedWidth(220);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 20, 12, 20);
    layout->setSpacing(4);
    auto* name = new QLabel(QStringLiteral("Tessaloom"));
    QFont font = name->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    name->setFont(font);
    layout->addWidget(name);
    layout->addSpacing(16);
    layout->addStretch(1);
}

void SideBarComponent::setProps(const Props& props) {
    const bool rebuild = props.items != props_.items;
    props_ = props;
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    if (rebuild) {
        for (auto* button : buttons_) delete button;
        buttons_.clear();
        for (std::size_t index = 0; index < props_.items.size(); ++index) {
            const auto& item = props_.items[index];
            auto* button = new QPushButton(QString::fromStdString(item.title));
            button->setObjectName(QString::fromStdString(item.accessibilityId));
            button->setAccessibleName(QString::fromStdString(item.accessibilityId));
            button->setCheckable(true);
            button->setFlat(true);
            button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 8px 10px; }"));
            connect(button, &QPushButton::clicked, this, [this, index] {
                if (props_.select && index < props_.items.size()) props_.select(props_.items[index].route);
            });
            layout->insertWidget(layout->count() - 1, button);
            buttons_.push_back(button);
        }
    }
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        buttons_[index]->setChecked(props_.items[index].route.id() == props_.selectedRouteId);
    }
}

}  // namespace tessaloom
