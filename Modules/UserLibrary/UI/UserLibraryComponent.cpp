/*
 * Shows the user's plugins as a grid, or a placeholder when there are none or nobody is signed in.
 * The first `setProps` creates the navigation stack, whose root `buildRoot` supplies; later calls
 * either replace the body under the header or update the library in place, whichever the change
 * needs. Widgets read `props_` when they act, so callbacks made once keep working with newer
 * props. Row actions leave through `rowAction`, as a pushed page, a props callback or an alert,
 * and signing in or up opens a separate sheet.
 */
#include "Modules/UserLibrary/UI/UserLibraryComponent.h"

#include <algorithm>
#include <iostream>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>  // completes the alert presenter's box
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "AccessibilityIds/Screens.h"
#include "AccessibilityIds/UserLibrary.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/UI/AdaptiveGrid.h"
#include "Code/Common/CustomViews/UI/LibraryInfoBanner.h"
#include "Code/Common/CustomViews/UI/PluginLibraryRow.h"
#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/CustomPicker.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/SheetPlacement.h"
#include "Code/Common/UI/StyledButton.h"
#include "Modules/UserLibrary/UserLibraryLayout.h"
#include "Modules/UserLibrary/UserLibraryRowAction.h"
#include "Platform/Localizer.h"
#include "Platform/Workspace.h"
#include "Unaflow/Qt/AlertPresenter.h"

namespace tessaloom {

namespace {

using Id = AccessibilityIds::UserLibrary;

constexpr int placeholderImageSize = 70;
constexpr int placeholderButtonWidth = 320;
constexpr int placeholderTextWidth = 560;
constexpr int sortBarTop = 6;
// Leaves room above the list for the sort bar, which lies over the content at `sortBarTop` and
// takes no space in the layout.
constexpr int contentTop = 75;
constexpr int contentBottom = 30;

QString screenText(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

QLabel* screenLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent = nullptr) {
    auto* label = new QLabel(text, parent);
    // Plain text keeps QLabel from reading markup characters in a localised string as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The title's strip: 60 high, its text's size following the strip's width.
class UserLibraryTitleStrip final : public QWidget {
public:
    // Hands its label back through the reference, so the component can report the font size later.
    // The ignored horizontal policy keeps the text's own width from influencing the header.
    explicit UserLibraryTitleStrip(QLabel*& title) {
        setFixedHeight(UserLibraryLayout::titleHeight);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        title_ = screenLabel(screenText("userLibrary_title"), font(UserLibraryLayout::titleFontSize(0)), qColor("grey90"), this);
        title_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        AccessibilityIds::setAccessiblityScreen(*title_, AccessibilityIds::Screens::myLibrary);
        title = title_;
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // The strip has no layout, so both the font and the label's rectangle have to follow each
        // resize here.
        title_->setFont(font(UserLibraryLayout::titleFontSize(width())));
        title_->setGeometry(rect());
    }

private:
    static QFont font(int size) { return Font::of(FontSpec{FontFace::sourceSansProBold, size}); }

    QLabel* title_;
};

// The signed-in part: the content column, and the sort bar laid over its top trailing corner.
class UserLibraryContentView final : public QWidget {
public:
    void setSortBar(QWidget* bar) {
        bar_ = bar;
        placeSortBar();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        placeSortBar();
    }

private:
    // Right-aligned by hand from the size hint: a bar 150 wide in a view 800 wide starts at x =
    // 650. Raising it keeps it above its siblings, which share the same area.
    void placeSortBar() {
        if (!bar_) return;
        const QSize size = bar_->sizeHint();
        bar_->setGeometry(width() - size.width(), sortBarTop, size.width(), size.height());
        bar_->raise();
    }

    QPointer<QWidget> bar_;
};

// A centred column: a template picture tinted grey20, a title, a description, then what `buttons`
// adds under them.
QWidget* placeholder(const char* image, const char* titleKey, const char* descriptionKey, Id id) {
    auto* view = new QWidget;
    AccessibilityIds::setAccessiblityId(*view, id);
    // Callers cast `view->layout()` to QVBoxLayout to append their buttons, so this layout has to
    // remain one.
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* picture = new QLabel;
    picture->setPixmap(AssetCatalog::pixmap(image, QSize(placeholderImageSize, placeholderImageSize), qColor("grey20"),
                                            view->devicePixelRatioF()));
    picture->setFixedSize(placeholderImageSize, placeholderImageSize);
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addSpacing(24);
    auto* title = screenLabel(screenText(titleKey), Font::of(FontSpec{FontFace::sourceSansProSemiBold, 20}), qColor("grey90"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    auto* description =
        screenLabel(screenText(descriptionKey), Font::of(FontSpec{FontFace::sourceSansProRegular, 16}), qColor("grey70"));
    description->setAlignment(Qt::AlignCenter);
    // One line when it fits, else wrapped in a column of readable width.
    description->setWordWrap(true);
    // Measured with the font set by `screenLabel`. A text 300 wide gets 302 and stays on one line;
    // one 900 wide gets 560 and wraps.
    description->setFixedWidth(std::min(placeholderTextWidth, description->fontMetrics().horizontalAdvance(description->text()) + 2));
    column->addWidget(description, 0, Qt::AlignHCenter);
    column->addSpacing(24);
    return view;
}

StyledButton* mainButton(const char* key, Id id) {
    auto* button = new StyledButton(MainButtonStyle(), screenText(key));
    button->setFixedWidth(placeholderButtonWidth);
    AccessibilityIds::setAccessiblityId(*button, id);
    return button;
}

}  // namespace

UserLibraryComponent::UserLibraryComponent() {
    setObjectName(QStringLiteral("userLibraryComponent"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, qColor("tlBackground"));
    setPalette(palette);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
}

UserLibraryComponent::~UserLibraryComponent() {
    // The sheet belongs to the window and can outlive this view, and its `finished` handler writes
    // a member here. Cutting the connection first keeps that handler from running on members
    // already destroyed.
    if (authSheet_) authSheet_->disconnect(this);
}

void UserLibraryComponent::setProps(const Props& props) {
    const bool first = !props_;
    // The screen type counts as a change of body because `buildLibrary` decides from it whether to
    // add the banner.
    const bool bodyChanged = first || props.isLoggedIn != props_->isLoggedIn || props.screenType != props_->screenType;
    // Both comparisons need the old props, so they come before the assignment below.
    const bool itemsChanged = !first && props.items != props_->items;
    props_ = props;
    if (first) {
        // Made here and not in the constructor because the stack needs the router, which arrives
        // with the props. The route it shows lives in `presentRoute_`, so updated props do not
        // close an open page.
        navigation_ = new StackNavigationView<UserLibraryRoutingViews>(
            props_->router,
            unaflow::Binding<std::optional<Route>>([this] { return presentRoute_; },
                                                   [this](const std::optional<Route>& route) { presentRoute_ = route; }),
            [this] { return buildRoot(); }, true, true, nullptr, this);
        layout()->addWidget(navigation_);
    } else if (bodyChanged) {
        // Also covers changed items, since the new body is filled from `props_`.
        rebuildBody();
    } else {
        refreshLibrary(itemsChanged);
    }
    // Made once, with the first props that carry a `main`; until then no alert can be presented.
    // Reconciling after each update lets the presenter catch up with the alert state.
    if (!alert_ && props_->main) alert_ = std::make_unique<unaflow::AlertPresenter>(this, props_->alertStatus, props_->main);
    if (alert_) alert_->reconcile();
}

QWidget* UserLibraryComponent::buildRoot() {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(50, 30, 50, 0);
    column->setSpacing(24);
    // Has to be set before `rebuildBody` runs below, which does nothing without a column.
    column_ = column;

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    QLabel* title = nullptr;
    header->addWidget(new UserLibraryTitleStrip(title), 1, Qt::AlignBottom);
    // The strip's constructor has filled in `title` by now.
    title_ = title;
    header->addSpacerItem(new QSpacerItem(UserLibraryLayout::headerSpacerMinimum, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Item 1 is the spacer just added. It has the same stretch as the strip, so the two share the
    // header's width, with the spacer never below its minimum.
    header->setStretch(1, 1);
    column->addLayout(header);

    rebuildBody();
    // QScrollArea expects the widget to have its layout already, so this comes after the column is
    // filled. The scroll area then owns the content.
    scroll->setWidget(content);
    return scroll;
}

// Swaps the part below the header, leaving the header and the navigation stack alone.
void UserLibraryComponent::rebuildBody() {
    if (!column_) return;
    if (body_) {
        column_->removeWidget(body_);
        // Deletion waits for the event loop, because the rebuild may have been set off by a widget
        // inside the old body. Hiding it keeps it off the screen until then.
        body_->hide();
        body_->deleteLater();
    }
    // These point into the body being deleted. A signed-out body leaves them null, and
    // `refreshLibrary` and `rebuildLibraryList` take that as nothing to update.
    libraryContent_ = nullptr;
    libraryList_ = nullptr;
    listView_ = nullptr;
    grid_ = nullptr;
    picker_ = nullptr;
    body_ = props_->isLoggedIn ? buildLibrary() : buildSignedOut();
    column_->addWidget(body_, 1);
}

QWidget* UserLibraryComponent::buildLibrary() {
    auto* part = new UserLibraryContentView;
    AccessibilityIds::setAccessiblityId(*part, Id::libraryContent);
    libraryContent_ = part;
    auto* content = new QVBoxLayout(part);
    content->setContentsMargins(0, contentTop, 0, contentBottom);
    content->setSpacing(0);
    if (props_->screenType == ScreenType::workflowExtension) {
        content->addWidget(new LibraryInfoBanner);
        content->addSpacing(24);
    }
    // Holds just the grid or the empty placeholder, so `rebuildLibraryList` can exchange one for
    // the other while the banner and the picker stay.
    libraryList_ = new QVBoxLayout;
    libraryList_->setContentsMargins(0, 0, 0, 0);
    content->addLayout(libraryList_, 1);

    // The picker reads and writes the props of the moment, whichever binding they carry.
    auto* picker = new CustomPicker<PluginSortedType>(
        std::vector<PluginSortedType>(allPluginSortedTypes.begin(), allPluginSortedTypes.end()),
        unaflow::Binding<PluginSortedType>([this] { return props_->sortBy.get(); },
                                           [this](const PluginSortedType& order) { props_->sortBy.set(order); }),
        5, part);
    AccessibilityIds::setAccessiblityId(*picker, Id::sortPicker);
    picker_ = picker;
    part->setSortBar(picker);

    rebuildLibraryList();
    // The whole part, picker included, takes no input during the first load; `refreshLibrary`
    // lifts this later.
    part->setEnabled(!props_->isFirstLoading);
    return part;
}

void UserLibraryComponent::rebuildLibraryList() {
    if (!libraryList_) return;
    if (listView_) {
        libraryList_->removeWidget(listView_);
        listView_->hide();
        listView_->deleteLater();
    }
    // A null grid with a list view present means the placeholder is shown; `refreshLibrary` relies
    // on that.
    grid_ = nullptr;
    if (props_->items.empty()) {
        auto* empty = new QWidget;
        auto* column = new QVBoxLayout(empty);
        column->setContentsMargins(0, 10, 0, 0);
        column->setSpacing(0);
        column->addWidget(buildEmptyLibrary(), 0, Qt::AlignHCenter | Qt::AlignTop);
        column->addStretch(1);
        listView_ = empty;
    } else {
        // The grid knows only how many cells there are. It creates rows through the first lambda
        // and has them filled by index through `bindRow`, which looks up the item in the current
        // props.
        auto* grid = new AdaptiveGrid(
            UserLibraryLayout::gridColumns, UserLibraryLayout::rowMetrics().height, UserLibraryLayout::gridRowSpacing,
            [](QWidget* parent) -> QWidget* { return new PluginLibraryRow(parent); },
            [this](QWidget* cell, int index) { bindRow(cell, index); });
        // The page's own scroll area moves the grid together with the header.
        grid->setScrollsItself(false);
        AccessibilityIds::setAccessiblityId(*grid, Id::pluginsGrid);
        // Checked when the last cell shows, so it calls the action of the latest props, or nothing
        // if they have none.
        grid->setLastCellShownAction([this] {
            if (props_ && props_->loadMoreAction) props_->loadMoreAction();
        });
        grid->setCount(static_cast<int>(props_->items.size()));
        grid_ = grid;
        listView_ = grid;
    }
    libraryList_->addWidget(listView_);
}

QWidget* UserLibraryComponent::buildEmptyLibrary() {
    QWidget* view = placeholder("sleeping", "userLibrary_placeholderTitle", "userLibrary_placeholderDescription", Id::emptyPlaceholder);
    auto* button = mainButton("userLibrary_mainCatalog", Id::catalogButton);
    button->setAction([this] {
        if (props_->goToMainCatalog) props_->goToMainCatalog();
    });
    static_cast<QVBoxLayout*>(view->layout())->addWidget(button, 0, Qt::AlignHCenter);
    return view;
}

QWidget* UserLibraryComponent::buildSignedOut() {
    auto* wrapper = new QWidget;
    auto* outer = new QVBoxLayout(wrapper);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget* view = placeholder("iconLibraryFilled", "userLibrary_authPlaceholderTitle", "userLibrary_authPlaceholderDescription",
                                Id::signedOutPlaceholder);
    auto* column = static_cast<QVBoxLayout*>(view->layout());
    auto* login = mainButton("userLibrary_login", Id::loginButton);
    login->setAction([this] { presentAuth(AuthRouting::Route::Id::signIn); });
    column->addWidget(login, 0, Qt::AlignHCenter);
    column->addSpacing(24);
    auto* signUpRow = new QHBoxLayout;
    signUpRow->setSpacing(5);
    signUpRow->addWidget(screenLabel(screenText("userLibrary_dontHave"), Font::of(FontSpec{FontFace::sourceSansProBold, 16}), Qt::white));
    auto* signUp = new StyledButton(PlainButtonStyle(true), screenText("userLibrary_signUp"));
    AccessibilityIds::setAccessiblityId(*signUp, Id::signUpButton);
    signUp->setAction([this] { presentAuth(AuthRouting::Route::Id::signUp); });
    signUpRow->addWidget(signUp);
    column->addLayout(signUpRow);
    // Works only after `addLayout`, since a layout can align only items it already contains.
    column->setAlignment(signUpRow, Qt::AlignHCenter);
    outer->addWidget(view, 0, Qt::AlignHCenter | Qt::AlignTop);
    // Takes the spare height, so the placeholder stays at the top.
    outer->addStretch(1);
    return wrapper;
}

void UserLibraryComponent::refreshLibrary(bool itemsChanged) {
    // Null while the signed-out body is shown.
    if (!libraryContent_) return;
    libraryContent_->setEnabled(!props_->isFirstLoading);
    if (picker_) static_cast<CustomPicker<PluginSortedType>*>(picker_.data())->refresh();
    // True when the wrong kind of view is up. From no items to 3, the grid is null but the items
    // are not empty, so the list is rebuilt; from 4 to 0 likewise. From 3 to 5 both sides are
    // false and the existing grid just gets a new count.
    if (itemsChanged && (grid_ == nullptr) != props_->items.empty()) {
        rebuildLibraryList();
    } else if (grid_ && itemsChanged) {
        grid_->setCount(static_cast<int>(props_->items.size()));
    } else if (grid_) {
        // The same identifiers can still carry new details, progress or install state, so the
        // cells that exist are filled again.
        for (const auto& [index, cell] : grid_->liveCells()) bindRow(cell, index);
    }
}

void UserLibraryComponent::bindRow(QWidget* cell, int index) {
    // An index can be out of date when the items have shrunk; such a cell keeps its content.
    if (!props_ || index < 0 || static_cast<std::size_t>(index) >= props_->items.size()) return;
    // A copy, because the row's action below captures it and may run after the items have been
    // replaced.
    const Plugin::Id id = props_->items[static_cast<std::size_t>(index)];
    PluginLibraryRow::Props row;
    // A plugin the store lacks still has its card, with nothing but its identifier to show.
    if (auto plugin = props_->pluginById ? props_->pluginById(id) : std::nullopt) {
        row.plugin = std::move(*plugin);
    } else {
        row.plugin.id = id;
    }
    // A lookup the props do not provide counts as not installed, no progress and no failures.
    row.isInstalled = props_->isInstalled && props_->isInstalled(id);
    row.installProgress = props_->installingProgress ? props_->installingProgress(id) : std::nullopt;
    row.downloadFailures = props_->downloadFailures ? props_->downloadFailures(id) : 0;
    row.action = [this, id](const PluginActions& action) { rowAction(id, action); };
    row.size = QSize(172, 172);
    row.usePopoverVideo = true;
    // The cast holds because the grid's cell factory makes nothing but PluginLibraryRow.
    static_cast<PluginLibraryRow*>(cell)->setProps(row);
}

void UserLibraryComponent::rowAction(const Plugin::Id& id, const PluginActions& action) {
    if (!props_) return;
    // The same action can lead to different outcomes on different screen types, so the choice is
    // left to the rule.
    switch (UserLibraryRowAction::outcome(action, props_->screenType)) {
    case UserLibraryRowAction::Outcome::pushPluginPage:
        presentRoute_ = Route::pluginDetails(id);
        // The stack reads the route through its binding, so it has to be told that `presentRoute_`
        // has changed.
        if (navigation_) navigation_->refresh();
        break;
    case UserLibraryRowAction::Outcome::toggleInstall:
        if (props_->installPlugin) props_->installPlugin(id);
        break;
    case UserLibraryRowAction::Outcome::deletePlugin:
        if (props_->deletePlugin) props_->deletePlugin(id);
        break;
    case UserLibraryRowAction::Outcome::openFinalCutPro:
        // A returned alert is stored in the props' binding and reconciled at once, without waiting
        // for the next props. No alert means there is nothing to tell the user.
        if (const auto alert = UserLibraryRowAction::openFinalCutPro(*platform::Workspace::current())) {
            props_->alertStatus.set(*alert);
            if (alert_) alert_->reconcile();
        }
        break;
    case UserLibraryRowAction::Outcome::nothing: break;
    }
}

void UserLibraryComponent::presentAuth(AuthRouting::Route::Id id) {
    // One sheet at a time: a second press while it is open is ignored.
    if (authSheet_) return;
    isAuthPresented_ = id;
    auto built = props_->router.view(Route::authOn(id));
    // The router returns one of two kinds of content; whichever is present is moved out, so the
    // sheet can own it.
    std::unique_ptr<QWidget> content = built.isTrueContent() ? std::move(built.trueContent()) : std::move(built.falseContent());
    auto* sheet = new QDialog(window());
    AccessibilityIds::setAccessiblityId(*sheet, Id::authSheet);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    keepSheetOverWindow(sheet);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout gives the released widget to the sheet as its parent, and it is deleted along
    // with the sheet.
    if (content) layout->addWidget(content.release());
    // Runs however the sheet is closed, so the recorded route does not outlast it.
    QObject::connect(sheet, &QDialog::finished, this, [this] { isAuthPresented_.reset(); });
    authSheet_ = sheet;
    // Returns at once and does not wait for the sheet, which is why the handler and `authSheet_`
    // are set up before it.
    sheet->open();
}

// Reads 0 until the first props have led to a header being built.
int UserLibraryComponent::titleFontSize() const { return title_ ? title_->font().pixelSize() : 0; }

}  // namespace tessaloom
