/*
 * Builds the shared pieces of the catalog screens: fonts, alert, title fitting, loading covers,
 * the scrolling list page and its grid and picker. Much of it is driven by event filters, since
 * widths and grid cells are known only after layout. A resize or show of the list page's column
 * places the picker and picks the title size, a resize or show of a row shortens its title again,
 * and a child added to a covered widget or grid updates the covers.
 */
#include "Modules/MainCatalog/UI/CatalogPageParts.h"

#include <algorithm>

#include <QChildEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "Code/Common/CustomViews/UI/AdaptiveGrid.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/PlainText.h"
#include "Unaflow/Qt/AlertPresenter.h"
#include "ViewKit/AnimatedRedactedModifier.h"

namespace tessaloom {

namespace {

constexpr int catalogSideInset = 50;
constexpr int catalogTitleBoxHeight = 60;
// Used both as the spacer beside the title and in fitTitle's sum. The two must agree, or the font
// size is chosen for a width the title does not have.
constexpr int catalogTitleFreeSpace = 275;
constexpr int catalogPickerTop = 6;

// Runs left to right over a unit square: clear up to 0.35, white at alpha 40 of 255 in the middle,
// clear again from 0.65.
QLinearGradient catalogShimmerBand() {
    QLinearGradient band(QPointF(0, 0.5), QPointF(1, 0.5));
    band.setColorAt(0.35, QColor(255, 255, 255, 0));
    band.setColorAt(0.5, QColor(255, 255, 255, 40));
    band.setColorAt(0.65, QColor(255, 255, 255, 0));
    return band;
}

}  // namespace

QFont catalogFont(FontFace face, int pixelSize) { return Font::of(FontSpec{face, pixelSize}); }

QVBoxLayout* catalogScreenColumn(QWidget* screen) {
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, qColor("tlBackground"));
    screen->setPalette(palette);
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    return column;
}

void presentCatalogAlert(std::unique_ptr<unaflow::AlertPresenter>& presenter, QWidget* host,
                         const unaflow::Binding<unaflow::AlertBuilder::AlertStatus>& status,
                         const std::shared_ptr<unaflow::Executor>& main) {
    // Later calls reuse the presenter, so the host, status binding and executor of the call that
    // made it stay in use. Until an executor comes, no alert is shown.
    if (!presenter && main) presenter = std::make_unique<unaflow::AlertPresenter>(host, status, main);
    if (presenter) presenter->reconcile();
}

std::vector<PluginSortedType> catalogSortOrders() {
    return {PluginSortedType::newest, PluginSortedType::oldest, PluginSortedType::aToZ, PluginSortedType::zToA};
}

int catalogTitleSize(double availableWidth) { return availableWidth < 550 ? 38 : 50; }

CatalogLineLabel::CatalogLineLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);  // server text
    // Ignored makes the layout disregard the text's width; the zero minimum width below is needed
    // as well, or a long text would still hold the label open.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize CatalogLineLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

// Shortens the text only while painting, so text() keeps the full string and a wider label shows
// more of it without being set again. QLabel's own painting is replaced, hence the colour, font
// and alignment are applied here.
void CatalogLineLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QRect area = contentsRect();
    painter.drawText(area, static_cast<int>(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}

namespace {

// Shortens the label's own text, unlike CatalogLineLabel, and so keeps the full string in full_,
// read once at construction. The row owns the fitter, so row_ can be a plain pointer; the title
// and trailing control may go earlier and are guarded.
class CatalogRowTitleFitter final : public QObject {
public:
    CatalogRowTitleFitter(QWidget* row, QLabel* title, QWidget* trailing)
        : QObject(row), row_(row), title_(title), trailing_(trailing), full_(title->text()) {
        title->setToolTip(plainToolTip(full_));
        // Qt treats a minimum of 0 as unset and falls back to the label's size hint, so 1 is the
        // smallest width that lets the title shrink.
        title->setMinimumWidth(1);
        row->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == row_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit() {
        if (!title_) return;
        int width = row_->width();
        // isVisibleTo also counts the control while the row itself is still hidden. A row of 400
        // with a control of 88 leaves 400 - 88 - 12 = 300 for the title.
        if (trailing_ && trailing_->isVisibleTo(row_)) width -= trailing_->sizeHint().width() + 12;
        // Before the row has its width, the title keeps its full text: the first resize fits it.
        const QString shown = row_->width() > 0 ? title_->fontMetrics().elidedText(full_, Qt::ElideRight, std::max(width, 1)) : full_;
        // Setting a label's text asks for a new layout, so an unchanged text is left alone.
        if (shown != title_->text()) title_->setText(shown);
    }

    QWidget* row_;
    QPointer<QLabel> title_;
    QPointer<QWidget> trailing_;
    QString full_;
};

}  // namespace

void fitCatalogRowTitle(QWidget* row, QLabel* title, QWidget* trailing) {
    // Call it after the title has its full text, and once per row: the fitter takes the text it
    // finds as the full name.
    if (row && title) new CatalogRowTitleFitter(row, title, trailing);
}

CatalogRedaction::CatalogRedaction(QObject* parent) : QObject(parent) {}

void CatalogRedaction::cover(QWidget* widget) {
    if (!widget) return;
    auto* modifier = new basekit::AnimatedRedactedModifier(widget, active_, qColor("grey20"), catalogShimmerBand());
    covers_.emplace_back(modifier);
    // A grid cell makes its card when it is shown: the cover must stay above it.
    widget->installEventFilter(this);
}

void CatalogRedaction::coverCells(AdaptiveGrid* grid) {
    if (!grid || !grid->widget()) return;
    // Covering a cell adds children to the cell, not to the grid's widget, so the list being
    // walked does not change.
    for (QObject* child : grid->widget()->children()) {
        if (auto* cell = qobject_cast<QWidget*>(child)) cover(cell);
    }
    grid->widget()->installEventFilter(this);
}

void CatalogRedaction::setActive(bool active) {
    active_ = active;
    for (const auto& modifier : covers_) {
        if (modifier) modifier->setActive(active);
    }
}

// Forgets the pointers only; the modifiers and the installed event filters stay with their
// widgets.
void CatalogRedaction::clear() { covers_.clear(); }

bool CatalogRedaction::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ChildAdded) return QObject::eventFilter(watched, event);
    auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
    // A cover arrives as a child too and must not be covered in turn.
    if (!child || dynamic_cast<basekit::AnimatedRedactedModifier*>(child)) return QObject::eventFilter(watched, event);
    // The watched widget is either a covered one or a grid's own. A match means the former, so the
    // child is content and its cover is only raised. The cover is also the timer's context, so
    // deleting it first cancels the call.
    for (const auto& modifier : covers_) {
        if (!modifier || modifier->parent() != watched) continue;
        // New content of a covered widget: keep its cover on top once the content is placed.
        QTimer::singleShot(0, modifier.data(), [cover = modifier.data()] { cover->raise(); });
        return QObject::eventFilter(watched, event);
    }
    // A new cell of a covered grid.
    if (child->parent() == watched) cover(child);
    return QObject::eventFilter(watched, event);
}

CatalogListPage::CatalogListPage(int topInset, int bottomInset, QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll_);

    // Created without a parent; the scroll area takes ownership in setWidget below.
    content_ = new QWidget;
    content_->setAutoFillBackground(false);
    auto* contentLayout = new QVBoxLayout(content_);
    contentLayout->setContentsMargins(catalogSideInset, topInset, catalogSideInset, bottomInset);
    stack_ = new QWidget(content_);
    contentLayout->addWidget(stack_);
    // Takes up the spare height, so a short column stays at the top of the page.
    contentLayout->addStretch(1);
    column_ = new QVBoxLayout(stack_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(24);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    title_ = new CatalogLineLabel(stack_);
    title_->setFixedHeight(catalogTitleBoxHeight);
    title_->setAlignment(Qt::AlignLeading | Qt::AlignBottom);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, qColor("grey90"));
    title_->setPalette(palette);
    titleRow->addWidget(title_, 1, Qt::AlignBottom);
    titleRow->addSpacing(catalogTitleFreeSpace);
    column_->addLayout(titleRow);
    body_ = new QWidget(stack_);
    body_->setFixedHeight(0);
    column_->addWidget(body_);

    scroll_->setWidget(content_);
    // The picker floats over the column outside its layout, so it has to be moved by hand whenever
    // the column changes size.
    stack_->installEventFilter(this);
    fitTitle();
}

void CatalogListPage::setTitle(const QString& text) {
    title_->setText(text);
    title_->setToolTip(plainToolTip(text));
}

// Pass a widget other than the current body, since the old one is scheduled for deletion. Null
// puts in an empty widget of height 0, which keeps a place in the column for the next replacement.
void CatalogListPage::setBody(QWidget* body) {
    QWidget* fresh = body;
    if (!fresh) {
        fresh = new QWidget;
        fresh->setFixedHeight(0);
    }
    if (body_) {
        // replaceWidget hands back the old layout item, which the caller must delete; the old
        // widget itself is left to deleteLater.
        delete column_->replaceWidget(body_, fresh);
        body_->deleteLater();
    } else {
        column_->addWidget(fresh);
    }
    body_ = fresh;
    // A newly parented widget is stacked on top of its siblings and would hide the picker.
    if (picker_) picker_->raise();
}

void CatalogListPage::setPicker(CustomPickerBase* picker) {
    picker_ = picker;
    picker->setParent(stack_);
    // Changing a widget's parent hides it, so it must be shown again.
    picker->show();
    picker->raise();
    placePicker();
}

// The attribute also covers the column's children, so title, body and picker stop reacting, while
// the scroll area around them still takes the pointer.
void CatalogListPage::setInert(bool inert) { stack_->setAttribute(Qt::WA_TransparentForMouseEvents, inert); }

bool CatalogListPage::isInert() const { return stack_->testAttribute(Qt::WA_TransparentForMouseEvents); }

bool CatalogListPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == stack_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        placePicker();
        fitTitle();
    }
    return QWidget::eventFilter(watched, event);
}

void CatalogListPage::placePicker() {
    if (!picker_) return;
    const QSize size = picker_->sizeHint();
    picker_->resize(size);
    // A column of 600 and a picker of 180 give x = 420; a column narrower than the picker gives 0,
    // so its left edge stays visible.
    picker_->move(std::max(0, stack_->width() - size.width()), catalogPickerTop);
}

void CatalogListPage::fitTitle() {
    // A column of 824 leaves 549 and size 38; one of 825 leaves 550 and size 50.
    const int available = stack_->width() - catalogTitleFreeSpace;
    const QFont font = catalogFont(FontFace::sourceSansProBold, catalogTitleSize(available));
    if (title_->font() != font) title_->setFont(font);
}

AdaptiveGridMetrics catalogPluginColumns() { return {450, 0, 10}; }

MakeCatalogPluginsGrid catalogPluginsGridMaker(std::weak_ptr<PluginsGrid::Store> store) {
    // The store is held weakly and looked up at each call, so keeping the maker in props does not
    // keep the store alive.
    return [store](std::vector<Plugin> plugins, PluginsGrid::Action action, std::function<void()> loadMore) {
        auto* grid = new PluginsGrid(store.lock(), SectionSize::small, std::move(plugins), std::move(action), catalogPluginColumns(),
                                     std::move(loadMore));
        grid->setScrollsItself(false);  // the page scrolls
        return grid;
    };
}

CatalogSortPicker* makeCatalogSortPicker(unaflow::Binding<PluginSortedType> sortBy, QWidget* parent) {
    return new CatalogSortPicker(catalogSortOrders(), std::move(sortBy), 5, parent);
}

}  // namespace tessaloom
