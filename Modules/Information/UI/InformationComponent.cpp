/*
 * Builds the information screen as a navigation stack whose root is the list page. setProps()
 * stores the new props, hands on the router and rebuilds the rows if what they show has changed,
 * and the row callbacks lead back to open() or present(). The row layout is filled from props_, so
 * either the page or the props may come first. The pushed route lives in presentRoute_, which the
 * stack reads and writes through a binding.
 */
#include "Modules/Information/UI/InformationComponent.h"

#include <iostream>

#include <QLabel>
#include <QMessageBox>  // AlertPresenter.h keeps a QPointer to one
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "AccessibilityIds/Information.h"
#include "Code/Common/UI/AccessibilityIdentifier.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Modules/Information/UI/InformationRow.h"
#include "Platform/Localizer.h"
#include "Unaflow/Qt/AlertPresenter.h"

namespace tessaloom {

namespace {

QString localizedText(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

// A row's stand-in while the first page loads: a grey20 bar where a title will be.
class InformationPlaceholderRow final : public QWidget {
public:
    InformationPlaceholderRow() {
        setAccessibilityIdentifier(this, AccessibilityIds::Information::linkPlaceholder);
        setFixedHeight(48);  // a loaded row's height: 12 above the title, 11 below it, the line
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath bar;
        // The bar takes 60% of the width: in a row 444 wide it is 266.4 wide, and it spans 16 to
        // 32 of the 48 in height, which centres it.
        bar.addRoundedRect(QRectF(0, 16, width() * 0.6, 16), 4, 4);
        painter.fillPath(bar, qColor("grey20"));
        painter.fillRect(QRect(0, height() - 1, width(), 1), qColor("grey20"));
    }
};

}  // namespace

InformationComponent::InformationComponent() {
    setObjectName(QStringLiteral("information"));
    setAccessibleName(QStringLiteral("information"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The binding works directly on presentRoute_, so a route change made by the stack itself
    // lands in the same field that present() sets.
    stack_ = new StackNavigationView<InformationRoutingViews>(
        unaflow::Router<InformationRoutingViews>(),
        unaflow::Binding<std::optional<Route>>([this] { return presentRoute_; },
                                               [this](const std::optional<Route>& route) { presentRoute_ = route; }),
        [this] { return makeListPage(); }, true, true, nullptr, this);
    layout->addWidget(stack_);
}

// Defined here because the header just forward-declares AlertPresenter, and destroying the
// unique_ptr needs the complete type.
InformationComponent::~InformationComponent() = default;

QWidget* InformationComponent::makeListPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(50, 30, 50, 0);
    column->setSpacing(12);

    auto* title = new QLabel(localizedText("information_title"));
    setAccessibilityIdentifier(title, AccessibilityIds::Information::title);
    title->setFont(Font::of(FontSpec{FontFace::sourceSansProBold, 50}));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, qColor("grey90"));
    title->setPalette(palette);
    column->addWidget(title);

    auto* rows = new QWidget;
    rows->setMaximumWidth(maximumRowsWidth);
    rowsLayout_ = new QVBoxLayout(rows);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    column->addWidget(rows);  // at the leading side: a box layout leaves a narrower widget there
    rows->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->addStretch(1);

    list_ = page;
    // Without props yet, this adds the licences row alone; with props that came earlier, it draws
    // them.
    rebuildRows();
    return page;
}

void InformationComponent::setProps(const Props& props) {
    // Must be read before props_ is assigned below. It also guards the comparison that follows,
    // where props_ would otherwise be dereferenced while empty.
    const bool first = !props_.has_value();
    // Comparing identifiers alone would miss a changed link: if links 1 and 2 stay but the name of
    // 2 changes, shownLinks differs and the rows are rebuilt.
    const bool rowsChanged = first || props_->settingsLinks != props.settingsLinks || props_->shownLinks != props.shownLinks ||
                             props_->isFirstLoading != props.isFirstLoading;
    // Stored ahead of rebuildRows(), which reads props_ and not the argument.
    props_ = props;
    stack_->router() = props.router;
    if (rowsChanged) rebuildRows();
    // The presenter is made from the first props and keeps their binding; later props just have it
    // reconcile. First props without an executor leave the screen without a presenter.
    if (first && props.main) alert_ = std::make_unique<unaflow::AlertPresenter>(this, props.alertStatus, props.main);
    if (alert_) alert_->reconcile();
}

void InformationComponent::rebuildRows() {
    // The layout is null until makeListPage() has run; earlier props wait in props_.
    if (rowsLayout_ == nullptr) return;
    // takeAt() hands over the layout item, which does not own its widget, so both are deleted.
    while (auto* item = rowsLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (props_) {
        // Identifiers kept from an earlier visit suppress the placeholders, so known rows stay in
        // place during a reload.
        if (props_->isFirstLoading && props_->settingsLinks.empty()) {
            for (int i = 0; i < placeholderRows; ++i) rowsLayout_->addWidget(new InformationPlaceholderRow);
        }
        for (const auto& id : props_->settingsLinks) {
            const auto link = props_->settingsLinkById ? props_->settingsLinkById(id) : std::nullopt;
            // A link the lookup lacks still holds its place, as a row without a title that opens nothing.
            auto* row = new InformationRow(link ? QString::fromStdString(link->name) : QString(), [this, id] { open(id); });
            setAccessibilityIdentifier(row, AccessibilityIds::Information::linkRow);
            rowsLayout_->addWidget(row);
        }
    }
    auto* licenses = new InformationRow(localizedText("information_licenses"), [this] { present(Route::licenses); });
    setAccessibilityIdentifier(licenses, AccessibilityIds::Information::licensesRow);
    rowsLayout_->addWidget(licenses);
}

// The row captures just the identifier and the link is looked up again at the click, so a body
// that changed after the row was built is the one opened.
void InformationComponent::open(const SettingsLink::Id& id) const {
    if (!props_) return;
    const auto link = props_->settingsLinkById ? props_->settingsLinkById(id) : std::nullopt;
    if (!link) {
        std::cerr << "Settings link " << id.value << " is not loaded; nothing opened" << std::endl;
        return;
    }
    // A missing workspace and a refused address both fall through to the log line.
    if (props_->workspace && props_->workspace->openBrowserURL(link->body)) return;
    std::cerr << "Settings link " << id.value << " was not opened: only http and https addresses are, not \"" << link->body << "\""
              << std::endl;
}

// The field is set before the refresh because the stack takes the route from it.
void InformationComponent::present(std::optional<Route> route) {
    presentRoute_ = route;
    stack_->refresh();
}

// The cast passes over placeholders, which are another class: while three of them stand above the
// licences row the result has one element, and with two links it has three, the licences last.
std::vector<InformationRow*> InformationComponent::rows() const {
    std::vector<InformationRow*> found;
    if (rowsLayout_ == nullptr) return found;
    for (int i = 0; i < rowsLayout_->count(); ++i) {
        if (auto* row = dynamic_cast<InformationRow*>(rowsLayout_->itemAt(i)->widget())) found.push_back(row);
    }
    return found;
}

}  // namespace tessaloom
