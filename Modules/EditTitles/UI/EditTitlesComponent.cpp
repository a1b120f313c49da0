/*
 * Lays out the caption title screen, with header, editor panels and export buttons on the left and
 * frame switch and preview on the right, and keeps it in step with its props. The constructor
 * builds the fixed parts while props_ is still empty; the first setProps() adds the panels from
 * the router, and each setProps() then refreshes the values. Click handlers are connected once and
 * read props_ at the moment of the click, so they use the latest callbacks and do nothing before
 * the first props. The trailing navigation bar is filled on show and cleared on hide.
 */
#include "Modules/EditTitles/UI/EditTitlesComponent.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "AccessibilityIds/Captions.h"
#include "Code/Common/UI/AccessibilityIdentifier.h"
#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/PlainText.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UI/TessaloomAlertView.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "Code/Common/UI/TrailingNavigationBar.h"
#include "Modules/Captions/UI/CaptionsAlertOverlay.h"
#include "Platform/Localizer.h"
#include "Unaflow/Qt/AlertPresenter.h"

namespace tessaloom {
namespace {

QString editTitlesText(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

QLabel* editTitlesLabel(const QString& text, const QFont& font, const char* colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Keeps a file name that contains markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, qColor(colour));
    label->setPalette(palette);
    return label;
}

void fillWith(QWidget* widget, const char* colour) {
    // Without this flag a child widget does not paint its Window colour, and the parent's
    // background shows through.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, qColor(colour));
    widget->setPalette(palette);
}

// One item of the frame switch: a rounded rectangle in the item's shape, filled "quaternary" while
// selected, its label over it.
class ResolutionItem final : public QAbstractButton {
public:
    ResolutionItem(captions::Resolution resolution, QWidget* parent) : QAbstractButton(parent), resolution_(resolution) {
        setCursor(Qt::PointingHandCursor);
        // Any resolution other than ultraHD gets the upright shape here and the upright label in
        // paintEvent(), so a third one would need its own case in both places.
        setFixedSize(resolution == captions::Resolution::ultraHD ? QSize(64, 35) : QSize(35, 64));
        // A checkable button flips its own state before clicked is emitted; the handler in
        // buildRightColumn() then sets it back to the stored value.
        setCheckable(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(shape, qColor(isChecked() ? "quaternary" : "grey5"));
        painter.setFont(Font::caption1());
        painter.setPen(qColor("white"));
        // The labels are the frame's own names, not translated.
        const QString label = resolution_ == captions::Resolution::ultraHD ? QStringLiteral("16:9 | 4K")
                                                                            : QStringLiteral("9:16\n4K");
        painter.drawText(rect(), Qt::AlignCenter, label);
    }

private:
    captions::Resolution resolution_;
};

QWidget* editTitlesRule(QWidget* parent) {
    auto* rule = new QFrame(parent);
    rule->setFixedHeight(1);
    fillWith(rule, "grey20");
    return rule;
}

}  // namespace

namespace {

// The editor column's scroll view: it scrolls up and down only, so it is never narrower than its rows
// need (their Reset buttons and chevrons were cut off at the program's own sizes); the preview beside
// it takes what is left.
class EditorColumnArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    // The content's minimum width plus the frame on both sides is the least width reported.
    // Content that needs 420 pixels in a frame 1 pixel wide gives 422; with the frame switched
    // off, as in the constructor, it gives 420.
    QSize minimumSizeHint() const override {
        QSize size = QScrollArea::minimumSizeHint();
        if (const QWidget* content = widget()) {
            size.setWidth(std::max(size.width(), content->minimumSizeHint().width() + 2 * frameWidth()));
        }
        return size;
    }

protected:
    // QScrollArea makes itself the event filter of the widget passed to setWidget(), so the
    // column's events arrive here without further set-up. The event still goes on to the base
    // class, which needs it to resize the content.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The rows changed: so may the width the column needs.
        if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

}  // namespace

EditTitlesComponent::EditTitlesComponent(QWidget* parent) : QWidget(parent) {
    fillWith(this, "tlBackground");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    leftColumn_ = new QWidget(this);
    auto* left = new QVBoxLayout(leftColumn_);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(buildHeader());
    editors_ = new EditorColumnArea(leftColumn_);
    // Lets the scroll area stretch the column to the width of the view instead of leaving it at
    // its own size.
    editors_->setWidgetResizable(true);
    editors_->setFrameShape(QFrame::NoFrame);
    editors_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is hidden but still holds the scroll position, so its valueChanged signal, used
    // below, keeps firing.
    editors_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAccessibilityIdentifier(editors_, AccessibilityIds::Captions::editTitlesEditors);
    editorColumn_ = new QWidget(editors_);
    fillWith(editorColumn_, "tlBackground");
    auto* column = new QVBoxLayout(editorColumn_);
    column->setContentsMargins(0, 0, 0, 42);
    column->setSpacing(16);
    // The column's layout has to be in place by now: Qt expects it before setWidget().
    editors_->setWidget(editorColumn_);
    // Scrolling moves the column's pixels; a row drawn through a graphics effect (the dimmed line
    // spacing) would keep its old place in them and show blank. Such rows are drawn anew instead.
    connect(editors_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // Looked up at each scroll rather than kept in a list, because the panels are added later,
        // by buildPanels(), and an effect can come and go with a row's state.
        for (QWidget* part : editorColumn_->findChildren<QWidget*>()) {
            if (part->graphicsEffect()) part->update();
        }
    });
    left->addWidget(editors_, 1);
    left->addWidget(buildBottomBar());
    // Equal stretch on both columns shares the spare width evenly once their minimum widths are
    // met.
    row->addWidget(leftColumn_, 1);
    row->addWidget(buildRightColumn(), 1);
    // Built last and as a child of the screen itself, so the overlay starts out stacked above both
    // columns.
    buildConfirmation();
}

EditTitlesComponent::~EditTitlesComponent() = default;

QWidget* EditTitlesComponent::buildHeader() {
    auto* header = new QWidget(this);
    fillWith(header, "tlBackground");
    auto* block = new QVBoxLayout(header);
    block->setContentsMargins(24, 56, 24, 16);
    block->setSpacing(8);
    block->addWidget(editTitlesLabel(editTitlesText("text_preferences_screen_title"), Font::title1(), "white", header));

    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(2);
    fileRow->addWidget(editTitlesLabel(editTitlesText("text_preferences_title"), Font::callout(), "grey70", header));
    fileName_ = editTitlesLabel(QString(), Font::callout(), "white", header);
    // With the Ignored policy the length of the name does not count in the layout, so a long file
    // name cannot widen the column. The label gets what the row has left, and the text is cut to
    // fit that.
    fileName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setAccessibilityIdentifier(fileName_, AccessibilityIds::Captions::editTitlesFileName);
    fileRow->addWidget(fileName_, 1);
    block->addLayout(fileRow);

    languageRow_ = new QWidget(header);
    setAccessibilityIdentifier(languageRow_, AccessibilityIds::Captions::editTitlesLanguageRow);
    auto* language = new QHBoxLayout(languageRow_);
    language->setContentsMargins(0, 0, 0, 0);
    language->setSpacing(0);
    language->addWidget(editTitlesLabel(editTitlesText("text_preferences_language"), Font::callout(), "white", header));
    language->addStretch(1);
    languageFlag_ = new QLabel(languageRow_);
    languageFlag_->setFixedSize(26, 18);
    languageFlag_->setScaledContents(true);
    language->addWidget(languageFlag_);
    language->addSpacing(8);
    languageTitle_ = editTitlesLabel(QString(), Font::callout(), "white", languageRow_);
    language->addWidget(languageTitle_);
    // Stays hidden until refresh() receives props that carry a language.
    languageRow_->hide();
    block->addWidget(languageRow_);

    auto* restartRow = new QHBoxLayout;
    restartRow->setSpacing(0);
    restartRow->addWidget(
        editTitlesLabel(editTitlesText("text_preferences_regenerate_captions"), Font::callout(), "white", header));
    restartRow->addStretch(1);
    auto* restart = new StyledButton(PlainButtonStyle(true), editTitlesText("common_restart"), header);
    restart->setFont(Font::callout2());
    // Room for the keyboard's focus ring, which is drawn inside the button, around the word.
    restart->setExtraPadding(QMargins(6, 2, 6, 2));
    QPalette restartPalette = restart->palette();
    restartPalette.setColor(QPalette::ButtonText, qColor("tlSecondary"));
    restart->setPalette(restartPalette);
    setAccessibilityIdentifier(restart, AccessibilityIds::Captions::editTitlesRestart);
    connect(restart, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, so the callback is tested as well as the props.
        if (props_ && props_->regenerateCaptions) props_->regenerateCaptions();
    });
    restartRow->addWidget(restart);
    block->addLayout(restartRow);

    auto* frameRow = new QHBoxLayout;
    frameRow->setSpacing(0);
    frameRow->addWidget(editTitlesLabel(editTitlesText("text_preferences_frame_rate"), Font::callout(), "white", header));
    frameRow->addStretch(1);
    frameRate_ = new QComboBox(header);
    frameRate_->setFixedWidth(130);
    // The items are added in the order of allFPSOptions and nothing else is added, so an index in
    // the box is also an index in the array. The handler below and refresh() both depend on that.
    for (const captions::FPSOption option : captions::allFPSOptions) {
        // The length is passed along, so the raw value need not end in a null character.
        frameRate_->addItem(QString::fromUtf8(captions::rawValue(option).data(),
                                              static_cast<qsizetype>(captions::rawValue(option).size())));
    }
    setAccessibilityIdentifier(frameRate_, AccessibilityIds::Captions::editTitlesFrameRate);
    // activated is emitted for a choice made by the user and not for setCurrentIndex(), so
    // refresh() can set the box without writing the value back.
    connect(frameRate_, &QComboBox::activated, this, [this](int index) {
        if (!props_ || index < 0 || index >= static_cast<int>(captions::allFPSOptions.size())) return;
        props_->preferredFrameRate.set(captions::allFPSOptions[static_cast<std::size_t>(index)]);
    });
    frameRow->addWidget(frameRate_);
    block->addLayout(frameRow);
    return header;
}

QWidget* EditTitlesComponent::buildBottomBar() {
    auto* bar = new QWidget(this);
    fillWith(bar, "tlBackground");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 20);
    row->setSpacing(12);
    openInFCP_ = new StyledButton(MainButtonStyle(), editTitlesText("text_preferences_open_in_fcp"), bar);
    exportFCPXML_ = new StyledButton(BorderedButtonStyle(false), editTitlesText("text_preferences_export_fcpxml"), bar);
    exportSRT_ = new StyledButton(BorderedButtonStyle(false), editTitlesText("text_preferences_export_srt"), bar);
    setAccessibilityIdentifier(openInFCP_, AccessibilityIds::Captions::editTitlesOpenInFCP);
    setAccessibilityIdentifier(exportFCPXML_, AccessibilityIds::Captions::editTitlesExportFCPXML);
    setAccessibilityIdentifier(exportSRT_, AccessibilityIds::Captions::editTitlesExportSRT);
    // Each button is paired with a pointer to a member of Props, not with a callback: there are no
    // props yet while the bar is built, and setProps() replaces them later. The callback is looked
    // up at the click.
    const std::array<std::pair<StyledButton*, std::function<void()> Props::*>, 3> buttons{{
        {openInFCP_, &Props::openInFinalCutPro},
        {exportFCPXML_, &Props::exportFCPXML},
        {exportSRT_, &Props::exportSRT},
    }};
    for (const auto& [button, command] : buttons) {
        // The member pointer is copied into the handler, which outlives the local array.
        connect(button, &QAbstractButton::clicked, this, [this, command = command] {
            if (props_ && (*props_).*command) ((*props_).*command)();
        });
        row->addWidget(button, 1);
    }
    return bar;
}

QWidget* EditTitlesComponent::buildRightColumn() {
    rightColumn_ = new QWidget(this);
    fillWith(rightColumn_, "grey20");
    // The row takes the larger of its columns' minimum heights, so this value also counts for the
    // screen as a whole.
    rightColumn_->setMinimumHeight(680);
    auto* column = new QVBoxLayout(rightColumn_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* topBar = new QWidget(rightColumn_);
    topBar->setFixedHeight(84);
    auto* switchRow = new QHBoxLayout(topBar);
    switchRow->setContentsMargins(12, 0, 12, 0);
    switchRow->setSpacing(16);
    landscape_ = new ResolutionItem(captions::Resolution::ultraHD, topBar);
    vertical_ = new ResolutionItem(captions::Resolution::verticalUltraHD, topBar);
    setAccessibilityIdentifier(landscape_, AccessibilityIds::Captions::editTitlesResolutionLandscape);
    setAccessibilityIdentifier(vertical_, AccessibilityIds::Captions::editTitlesResolutionVertical);
    for (auto [item, resolution] : {std::pair{landscape_, captions::Resolution::ultraHD},
                                    std::pair{vertical_, captions::Resolution::verticalUltraHD}}) {
        // Clicking the item that is already selected unchecks it in the button itself, while the
        // stored value stays the same; setChecked() brings the mark back. If the props have not
        // changed by then, the item shows the earlier value until the next refresh().
        connect(item, &QAbstractButton::clicked, this, [this, item = item, resolution = resolution] {
            if (props_) props_->selectedResolution.set(resolution);
            // The switch shows the stored value, not the click.
            item->setChecked(props_ && props_->values.selectedResolution == resolution);
        });
        // The items are 35 and 64 pixels high; aligned at the bottom, they stand on one line.
        switchRow->addWidget(item, 0, Qt::AlignBottom);
    }
    switchRow->addStretch(1);
    column->addWidget(topBar);
    return rightColumn_;
}

void EditTitlesComponent::buildConfirmation() {
    // The card reads and writes the intent through the latest props, so it is built once.
    unaflow::Binding<bool> isPresented([this] { return props_ && props_->values.resetPreferencesIntent; },
                                       [this](const bool& presented) {
                                           if (props_) props_->resetPreferencesIntent.set(presented);
                                       });
    // Cancel is the safe default; Reset, which loses every setting, is the one drawn in warning.
    TessaloomAlertType type{TessaloomAlertType::Actionable{{
        TessaloomActionData::primary("Cancel",
                                     [this] {
                                         // Clears the intent through its binding instead of hiding
                                         // the card directly. The overlay closes when props with a
                                         // false intent reach refreshConfirmation().
                                         if (props_) props_->resetPreferencesIntent.set(false);
                                     }),
        TessaloomActionData::custom(NamedColors::warning(), platform::Localizer::localized("common_reset"),
                                    [this] {
                                        if (props_ && props_->resetPreferences) props_->resetPreferences();
                                    }),
    }}};
    auto* card = new TessaloomAlertView(std::move(isPresented),
                                        platform::Localizer::localized("edit_titles_alert_reset_all_title"),
                                        platform::Localizer::localized("edit_titles_alert_reset_all_message"),
                                        std::move(type));
    confirmation_ = new CaptionsAlertOverlay(card, QSize(confirmationWidth, confirmationHeight), this);
    setAccessibilityIdentifier(confirmation_, AccessibilityIds::Captions::editTitlesResetConfirmation);
}

// Runs once, in the first setProps(), because the router arrives with the props. A second call
// would add all the panels again.
void EditTitlesComponent::buildPanels() {
    using Route = EditTitlesRouting::Route;
    // The cast holds because the constructor gives this column a QVBoxLayout; another kind of
    // layout there would make it undefined. The same goes for the right column below.
    auto* column = static_cast<QVBoxLayout*>(editorColumn_->layout());
    // This is the order from top to bottom on the screen. The preview is not listed, since it goes
    // into the right column.
    const Route order[] = {Route::textPreferences, Route::faceEffect,   Route::outlineEffect, Route::glowEffect,
                           Route::dropShadowEffect, Route::textBackground, Route::titlesSettings};
    bool first = true;
    for (const Route route : order) {
        // The view holds one of two kinds of content, and either way the widget is moved out of
        // it, so built is not used afterwards.
        auto built = props_->router.view(route);
        std::unique_ptr<QWidget> panel = built.isTrueContent() ? std::move(built.trueContent()) : std::move(built.falseContent());
        // A route without a widget is skipped together with its rule, so two rules never meet: if
        // the second of three panels is missing, one rule stands between the first and the third.
        if (!panel) continue;
        if (!first) column->addWidget(editTitlesRule(editorColumn_));
        first = false;
        // Adding the panel to the layout makes it a child of the column, which then deletes it, so
        // the unique pointer has to give it up.
        column->addWidget(panel.release());
    }
    // Takes the spare height when the panels are shorter than the view, so they stay together at
    // the top.
    column->addStretch(1);
    auto previewView = props_->router.view(Route::titlesPreview);
    std::unique_ptr<QWidget> preview =
        previewView.isTrueContent() ? std::move(previewView.trueContent()) : std::move(previewView.falseContent());
    if (preview) {
        // A plain pointer, because the right column owns the preview once it is in the layout.
        preview_ = preview.release();
        static_cast<QVBoxLayout*>(rightColumn_->layout())->addWidget(preview_, 1);
    }
}

void EditTitlesComponent::setProps(const Props& props) {
    // Read before the assignment below, which would make each call look like a later one. The
    // panels are built after it, since buildPanels() takes the router from props_.
    const bool first = !props_;
    props_ = props;
    if (first) buildPanels();
    // Made once, by the first props that carry main, and kept from then on; until then there is no
    // presenter to reconcile.
    if (!alert_ && props_->main) alert_ = std::make_unique<unaflow::AlertPresenter>(this, props_->alert, props_->main);
    refresh();
    if (alert_) alert_->reconcile();
}

void EditTitlesComponent::refresh() {
    // Needs props_ to be set, which setProps() does just before the call.
    const Props& props = *props_;
    // The full name goes in first because the tool tip is taken from the label's text. The
    // shortened name then replaces it, and the tip keeps the whole.
    fileName_->setText(QString::fromStdString(props.selectedFileName.value_or(std::string())));
    fileName_->setToolTip(plainToolTip(fileName_->text()));
    // One line, cut at its end when the column is too narrow.
    fileName_->setText(QFontMetrics(fileName_->font())
                           .elidedText(QString::fromStdString(props.selectedFileName.value_or(std::string())),
                                       Qt::ElideRight, std::max(40, fileName_->width())));
    languageRow_->setVisible(props.language.has_value());
    if (props.language) {
        languageTitle_->setText(QString::fromStdString(title(*props.language)));
        const auto flag = image(*props.language);
        // A language without a flag gets an empty pixmap, so the flag of the previous language
        // does not stay behind.
        languageFlag_->setPixmap(flag ? AssetCatalog::pixmap(*flag, QSize(26, 18)) : QPixmap());
    }
    // A rate that is not among the options leaves the box at its earlier choice.
    for (std::size_t i = 0; i < captions::allFPSOptions.size(); ++i) {
        if (captions::allFPSOptions[i] == props.values.preferredFrameRate) frameRate_->setCurrentIndex(static_cast<int>(i));
    }
    // Each item is compared on its own, so a resolution other than these two would leave both
    // unmarked. setChecked() does not emit clicked, so nothing is written back from here.
    landscape_->setChecked(props.values.selectedResolution == captions::Resolution::ultraHD);
    vertical_->setChecked(props.values.selectedResolution == captions::Resolution::verticalUltraHD);
    for (StyledButton* button : {openInFCP_, exportFCPXML_, exportSRT_}) button->setEnabled(props.canExport);
    // The main button's style is made for one canExport value, so it is replaced whenever the
    // props arrive; the bordered buttons only change their enabled state.
    openInFCP_->setButtonStyle(MainButtonStyle(props.canExport));
    refreshConfirmation();
}

void EditTitlesComponent::refreshConfirmation() {
    // It fades in and out on the spring; a hidden screen changes at once.
    confirmation_->setPresented(props_ && props_->values.resetPreferencesIntent);
    // Puts the overlay back on top of its sibling widgets at each refresh while it is presented.
    if (confirmation_->isPresented()) confirmation_->raise();
}

void EditTitlesComponent::showTrailingButton() {
    TrailingNavigationBar* bar = TrailingNavigationBar::of(this);
    // The offset follows from the screen's width, so resizeEvent() has to set it again when that
    // changes.
    bar->setOffset(trailingOffset(width()));
    // The bar builds its items again whenever a page is made, possibly after this screen is gone
    // (deleted with its page, never hidden): the builder holds the screen only weakly, and the bar
    // drops it when the screen is destroyed.
    const QPointer<EditTitlesComponent> screen(this);
    bar->setContent(this, [screen]() -> QWidget* {
        if (!screen) return nullptr;
        auto* button = new StyledButton(PlainButtonStyle(true), editTitlesText("text_preferences_start_new_generation"));
        setAccessibilityIdentifier(button, AccessibilityIds::Captions::editTitlesStartNewGeneration);
        // The button is the context of the connection, so the handler goes away with the button.
        // The screen can go first, which is why it is tested again at the click.
        QObject::connect(button, &QAbstractButton::clicked, button, [screen] {
            if (screen && screen->props_ && screen->props_->startNewGeneration) screen->props_->startNewGeneration();
        });
        return button;
    });
    bar->setVisible(true);
}

void EditTitlesComponent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. The screen was not left in that case, so the bar keeps its content.
    if (event->spontaneous()) return;
    shown_ = true;
    showTrailingButton();
}

void EditTitlesComponent::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    // From here on resizeEvent() leaves the bar alone, as another screen may be using it.
    shown_ = false;
    TrailingNavigationBar::of(this)->clear();
}

void EditTitlesComponent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A change of height alone does not move the offset, and a hidden screen must not shift a bar
    // it has given up.
    if (shown_ && event->oldSize().width() != width()) TrailingNavigationBar::of(this)->setOffset(trailingOffset(width()));
    if (props_) {
        // Cut from the full name in the props and not from the label's text, which may already be
        // shortened: otherwise widening the window would not bring the lost letters back.
        fileName_->setText(QFontMetrics(fileName_->font())
                               .elidedText(QString::fromStdString(props_->selectedFileName.value_or(std::string())),
                                           Qt::ElideRight, std::max(40, fileName_->width())));
    }
}

}  // namespace tessaloom
