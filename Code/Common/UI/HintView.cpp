#include "Code/Common/UI/HintView.h"

#include <QDialog>
#include <QPainter>
#include <QVBoxLayout>

#include "Code/Common/UI/HintModalView.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/KitGlyphs.h"
#include "Code/Common/UI/SheetPlacement.h"

namespace tessaloom {

namespace {

// The sheet: a dialog whose background is tlBackground everywhere.
class HintSheet : public QDialog {
public:
    explicit HintSheet(QWidget* parent) : QDialog(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), qColor("tlBackground"));
    }
};

// Custom content: padded, with the close cross over its top trailing corner.
class CustomSheetContent : public QWidget {
public:
    CustomSheetContent(QWidget* content, std::function<void()> close, QWidget* parent) : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 20);
        column->addWidget(content);
        close_ = makeSheetCloseButton(std::move(close), this);
        close_->setObjectName(QStringLiteral("hintSheetCloseButton"));
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        close_->move(width() - close_->width(), 0);
        close_->raise();
    }

private:
    QWidget* close_;
};

}  // namespace

HintView::HintView(Content content, QWidget* parent) : StyledButton(PlainButtonStyle{}, QString(), parent), content_(std::move(content)) {
    build();
}

HintView::HintView(HintInfo info, Content content, QWidget* parent)
    : StyledButton(PlainButtonStyle{}, QString(), parent), info_(std::move(info)), content_(std::move(content)) {
    build();
}

void HintView::build() {
    setObjectName(QStringLiteral("hintButton"));
    setImage([](QSize size, std::optional<QColor> tint) { return kitGlyph("iconInfo", size, tint); }, QSize(16, 16),
             ImageTint::fixed(qColor("tlSecondary")));
    setAction([this] { setPresented(true); });
}

bool HintView::isPresented() const { return sheet_ && sheet_->isVisible(); }

void HintView::setPresented(bool presented) {
    if (presented == isPresented()) return;
    if (presented) {
        present();
    } else if (sheet_) {
        sheet_->reject();
    }
}

void HintView::present() {
    auto* sheet = new HintSheet(window());
    sheet->setObjectName(QStringLiteral("hintSheet"));
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    sheet->setWindowModality(Qt::WindowModal);
    // A sheet of the window, not a window of its own: no title bar naming the program, centred over
    // the window that opened it.
    sheet->setWindowFlag(Qt::FramelessWindowHint);
    keepSheetOverWindow(sheet);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    if (info_) {
        layout->addWidget(new HintModalView(*info_, [sheet] { sheet->reject(); }, sheet));
    } else if (content_) {
        layout->addWidget(new CustomSheetContent(content_(), [this] { setPresented(false); }, sheet));
    }
    // With neither, the sheet is empty; Escape (QDialog's reject) still closes it.
    sheet_ = sheet;
    sheet->open();
}

}  // namespace tessaloom
