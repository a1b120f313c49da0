/*
 * Draws the side bar as a scrolling column of custom-painted buttons and reports clicks on them.
 * setProps creates the buttons when needed, then brings selection, enabled state and tooltip up to
 * date on the existing ones. The buttons do not select themselves: a click goes through activate,
 * and the highlight moves when new props arrive with the changed selection.
 */
#include "Modules/SideBar/UI/SideBarComponent.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include "AccessibilityIds/AccessibilityId.h"
#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UIKit/ButtonStyles.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "Modules/SideBar/SideBarMenu.h"
#include "Platform/Localizer.h"

namespace tessaloom {

// One entry: the icon and the title, leading-aligned, on the main button style's look (with a clear
// background unless selected, so only the selected entry is filled; hover and press show on all).
class SideBarEntryButton final : public QAbstractButton {
public:
    explicit SideBarEntryButton(const MenuItem& item) : item_(item) {
        setFixedSize(164, 35);
        setFont(Font::body());
        setText(QString::fromStdString(item.title));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        const QString name = QString::fromStdString(AccessibilityIds::elementValue(item.accesibility));
        setObjectName(name);
        setAccessibleName(name);
    }

    void setSelected(bool selected) {
        // setProps calls this for the whole column, so leaving early limits repainting to the
        // entries whose state changed.
        if (selected_ == selected) return;
        selected_ = selected;
        update();
    }
    bool selected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A disabled entry is not reported as hovered, even with the mouse over it, so it gets no
        // hover look.
        const ButtonLook look = buttonLook(ButtonStyle(MainButtonStyle(true, false, !selected_)),
                                           ButtonInteraction(isDown(), underMouse() && isEnabled(), isEnabled()));
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 12, 12);
        if (look.base) painter.fillPath(shape, qColor(*look.base));
        if (look.tint) painter.fillPath(shape, qColor(*look.tint));
        // The image is fitted into 22 by 22 with its proportions kept, so a 44 by 22 image becomes
        // 22 by 11. The width can therefore be less than 22, and the text position below is worked
        // out from the real one.
        const QSize iconSize = AssetCatalog::naturalSize(selected_ ? item_.imageFilled : item_.image).scaled(22, 22, Qt::KeepAspectRatio);
        // The filled image of the selected entry keeps its own colours; the plain one is tinted
        // grey to match its title.
        const std::optional<QColor> tint =
            selected_ ? std::nullopt : std::optional<QColor>(qColor(NamedColors::grey70()));
        const QPixmap icon = AssetCatalog::pixmap(selected_ ? item_.imageFilled : item_.image, iconSize, tint, devicePixelRatioF());
        // Set after the background is filled, so the dimming affects just the icon and the title.
        if (!isEnabled()) painter.setOpacity(0.4);
        const int iconX = 4 + 8;
        painter.drawPixmap(QPoint(iconX, (height() - iconSize.height()) / 2), icon);
        painter.setFont(font());
        painter.setPen(selected_ ? QColor(Qt::white) : qColor(NamedColors::grey70()));
        // With a 22-wide icon the text starts at 12 + 22 + 9 = 43 and has 164 - 43 - 8 = 113 left;
        // a longer title ends in an ellipsis.
        const int textX = iconX + iconSize.width() + 9;
        painter.drawText(QRect(textX, 0, width() - textX - 8, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width() - textX - 8));
    }

private:
    MenuItem item_;
    bool selected_ = false;
};

SideBarComponent::SideBarComponent() {
    setObjectName(QStringLiteral("sideBarScroll"));
    setFixedWidth(width);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, qColor(NamedColors::grey5()));
    setPalette(palette);
    setAutoFillBackground(true);
    // No drop-shadow effect: the bar's container clips it to the bar's own rectangle and the header and
    // content paint over its edge, so it drew no visible pixel while re-rendering the whole bar through
    // an off-screen blur on every paint (over half of the first frame's work, and again on each hover).

    column_ = new QWidget;
    column_->setObjectName(QStringLiteral("sideBar"));
    column_->setAccessibleName(QStringLiteral("sideBar"));
    column_->setAutoFillBackground(true);
    column_->setPalette(palette);
    auto* layout = new QVBoxLayout(column_);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(8);
    layout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The scroll area takes ownership of the column, and with it of the layout and the buttons.
    setWidget(column_);
}

void SideBarComponent::setProps(const Props& props) {
    // Worked out before `props_` is overwritten, since it compares the old count with the new one.
    // With an unchanged count the buttons are kept, so a mere change of selection does not replace
    // the widget under the mouse.
    const bool rebuild = props.items.size() != props_.items.size() || buttons_.empty();
    props_ = props;
    auto* layout = static_cast<QVBoxLayout*>(column_->layout());
    if (rebuild) {
        // Deleting a widget also takes it out of its layout, so no separate removal is needed; the
        // stale pointers are cleared right after.
        for (auto* button : buttons_) delete button;
        buttons_.clear();
        for (std::size_t index = 0; index < props_.items.size(); ++index) {
            auto* button = new SideBarEntryButton(props_.items[index]);
            // The position is captured instead of the entry, so a click uses the item and the
            // handler of the latest props.
            connect(button, &QAbstractButton::clicked, this, [this, index] { clicked(index); });
            layout->addWidget(button, 0, Qt::AlignHCenter);
            buttons_.push_back(button);
        }
    }
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        const MenuItem& item = props_.items[index];
        buttons_[index]->setSelected(isSelected(item, props_.selectedMenuItem));
        // Entries with their own action depend on the help page being available. Without it they
        // are disabled, and the tooltip says why; it is cleared again once help is available.
        if (item.customAction) {
            buttons_[index]->setEnabled(props_.isHelpAvailable);
            buttons_[index]->setToolTip(props_.isHelpAvailable
                                            ? QString()
                                            : QString::fromStdString(platform::Localizer::localized("sideBar_helpNotSet")));
        }
    }
}

void SideBarComponent::clicked(std::size_t index) {
    // Guards the lookup below in case the props hold fewer entries than the captured position
    // expects.
    if (index >= props_.items.size()) return;
    // A field being edited commits and lets go of the focus, one event-loop turn later.
    QTimer::singleShot(0, qApp, [] {
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    });
    activate(props_.items[index], props_.selectMenuItem);
}

}  // namespace tessaloom
