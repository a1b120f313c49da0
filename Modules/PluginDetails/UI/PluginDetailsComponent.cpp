/*
 * Draws the plugin page and keeps it in step with the props given to setProps, before which it is
 * empty. The first call creates a navigation view around the scrolling page; later calls rebuild
 * the whole page for a changed plugin, or else just the parts whose props changed. The build,
 * width and scroll methods share member pointers to the page's parts. The page's width sizes
 * videos and columns, while the description block's width chooses between the compact and the wide
 * arrangement. Button handlers read the current props when clicked, then open sheets, links or a
 * pushed page.
 */
#include "Modules/PluginDetails/UI/PluginDetailsComponent.h"

#include <algorithm>
#include <iostream>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "AccessibilityIds/PluginDetails.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/Catalog/SectionItem.h"
#include "Code/Common/CustomViews/Row/PluginRowLogic.h"
#include "Code/Common/CustomViews/Row/UI/CatalogPlaceholder.h"
#include "Code/Common/CustomViews/Row/UI/RoundedMask.h"
#include "Code/Common/CustomViews/UI/InstallButton.h"
#include "Code/Common/CustomViews/UI/MediaSectionView.h"
#include "Code/Common/CustomViews/UI/SectionView.h"
#include "Code/Common/CustomViews/UI/TextDetailsView.h"
#include "Code/Common/CustomViews/UI/YouTubePlayerView.h"
#include "Code/Common/CustomViews/VideoLinks.h"
#include "Code/Common/Models/Section.h"
#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/SheetPlacement.h"
#include "Code/Common/UI/SizeReader.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UI/WebImageLoaders.h"
#include "Code/Common/UI/WebImage.h"
#include "Code/Common/UIKit/ButtonStyles.h"
#include "Platform/BundleInfo.h"
#include "Platform/Localizer.h"
#include "Platform/Workspace.h"
#include "Unaflow/Qt/AlertPresenter.h"

namespace tessaloom {

using Id = AccessibilityIds::PluginDetails;

namespace {

QString pageText(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

// Server text always goes in as plain text: markup shows as typed.
QLabel* pageLabel(const std::string& text, const QFont& font, const QColor& colour, Id id, QWidget* parent = nullptr) {
    // The callers here pass no parent: the layout that takes the label gives it one, and with it
    // an owner. A label that is never added to a layout would leak.
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromStdString(text));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    AccessibilityIds::setAccessiblityId(*label, id);
    return label;
}

// A one-line text that ends in "…" where the width runs out (a long name is cut, never clipped mid-glyph).
class PluginDetailsLineLabel final : public QLabel {
public:
    using QLabel::QLabel;
    // A plain one-line QLabel asks for its whole text as minimum width, which would keep the row
    // from shrinking. Zero width lets the layout squeeze the label, and the painting shortens the
    // text to match.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    // Only the drawing is shortened; text() keeps the full string, so a wider label shows more of
    // it at the next paint.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        const QRect area = contentsRect();
        painter.drawText(area, Qt::AlignLeading | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }
};

QLabel* lineLabel(const std::string& text, const QFont& font, const QColor& colour, Id id) {
    auto* label = new PluginDetailsLineLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromStdString(text));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    // Ignored makes the layout disregard the text's own width and give the label whatever is left
    // in the row.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    AccessibilityIds::setAccessiblityId(*label, id);
    return label;
}

QFont pageFont(FontFace face, int size) { return Font::of(FontSpec{face, size}); }

// Keeps a label to `lines` lines at its width: the text wraps and is cut after the last line.
void limitLines(QLabel* label, int lines) {
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    // With a line spacing of 20 and two lines the limit is 20 * 2 + 2 = 42 pixels. It is a
    // maximum, so a one-line text can stay lower, and the cut comes from the height alone, without
    // an ellipsis.
    label->setMaximumHeight(QFontMetrics(label->font()).lineSpacing() * lines + 2);
}

void clipRounded(QWidget* widget, double radius) {
    // The mask fits the size at the time of the call and does not follow later changes, so a
    // widget that is resized needs another call. A widget without a size yet is left unmasked.
    if (!widget->size().isEmpty()) widget->setMask(roundedMask(widget->size(), radius));
}

// One media section: its name, "show more" when the server holds more, and the grid of its items.
QWidget* pluginMediaSection(const PluginPreviewSection& section, std::function<void(const PluginPreview&)> itemAction,
                            std::function<void()> showMoreAction) {
    auto* view = new MediaSectionView(section, std::move(itemAction), std::move(showMoreAction));
    AccessibilityIds::setAccessiblityId(*view, Id::mediaSection);
    return view;
}

}  // namespace

// A text cut where its height ends: whole lines only, the last shown one ending in "…" when more
// follows. Its full height is measured at its width on every size change; with `offersShowMore` a
// "show more" control sits at the bottom trailing corner exactly while the text is cut.
class PluginDetailsTextView final : public QWidget {
public:
    // Height kept free below the text for the "show more" control, which is laid over this view
    // and not placed in a layout.
    static constexpr int bottomPadding = 18;

    PluginDetailsTextView(const std::string& text, const QFont& font, const QColor& colour, bool offersShowMore,
                          std::function<void()> showMore, Id id)
        : text_(QString::fromStdString(text)), colour_(colour), padding_(offersShowMore ? bottomPadding : 0) {
        // The layout breaks lines only at line separators; the server's text breaks them with newlines.
        text_.replace(QLatin1Char('\n'), QChar::LineSeparator);
        // The font has to be set on the widget itself, because measuring and painting both take it
        // from font().
        setFont(font);
        AccessibilityIds::setAccessiblityId(*this, id);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        if (offersShowMore) {
            more_ = new StyledButton(PlainButtonStyle(true), pageText("pluginDetails_showMore"), this);
            AccessibilityIds::setAccessiblityId(*more_, Id::showMoreButton);
            more_->setAction(std::move(showMore));
            // Hidden until a measurement finds the text cut; without this the control would appear
            // together with the view.
            more_->hide();
        }
    }

    // The height the whole text needs at `width`.
    static double fullHeight(const QString& text, const QFont& font, double width) {
        double height = 0;
        QString lines = text;
        lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
        forEachLine(lines, font, width, [&height](const QTextLine& line) {
            height = line.y() + line.height();
            return true;
        });
        return height;
    }

    double intrinsicHeight() const { return intrinsic_; }
    double truncatedHeight() const { return truncated_; }
    bool isShowMoreShown() const { return more_ && !more_->isHidden(); }

    // Asking for no height means a long text never stretches its column. The view takes the height
    // that is left over, and the text is cut to that.
    QSize sizeHint() const override { return {200, 0}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        // The text is set only in the constructor, so a change of size is what calls for a new
        // measurement.
        QWidget::resizeEvent(event);
        measure();
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(colour_);
        painter.setFont(font());
        const double room = textRoom();
        const QFontMetricsF metrics(font());
        struct ShownLine {
            int start;
            int length;
            double y;
        };
        // The lines are collected before anything is drawn, because whether the last fitting line
        // needs an ellipsis is known only after the line behind it has been tried.
        std::vector<ShownLine> shown;
        bool cut = false;
        forEachLine(text_, font(), width(), [&](const QTextLine& line) {
            // Half a pixel of tolerance absorbs fractional line heights: with room for 82, a line
            // ending at 82.4 fits and one ending at 82.6 does not. measure() uses the same test,
            // so the measured height and the painted lines agree; change both together.
            if (line.y() + line.height() > room + 0.5) {
                cut = true;
                return false;
            }
            shown.push_back({line.textStart(), line.textLength(), line.y()});
            return true;
        });
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // The line's own text already fits the width and would get no ellipsis. When the text
            // is cut, the last line is therefore elided from the whole rest of the text, with
            // simplified() turning line separators into spaces so that later paragraphs run on in
            // the same line.
            QString line = text_.mid(shown[i].start, shown[i].length);
            // The last line that fits ends in an ellipsis when more text follows.
            if (cut && i + 1 == shown.size()) line = metrics.elidedText(text_.mid(shown[i].start).simplified(), Qt::ElideRight, width());
            // drawText takes the baseline, not the top: a line at y 20 with an ascent of 14 is
            // drawn at 34. trimmed() drops the space or separator on which the line was broken.
            painter.drawText(QPointF(0, shown[i].y + metrics.ascent()), line.trimmed());
        }
    }

private:
    template <class F>
    static void forEachLine(const QString& text, const QFont& font, double width, F&& onLine) {
        // Lays the text out line by line and hands over each line once it has its position. The
        // lines refer to this local layout, so callbacks copy the numbers they need and keep no
        // QTextLine. Returning false ends the walk early.
        QTextLayout layout(text, font);
        QTextOption option;
        // Breaks between words where it can and inside a word where it must, so a long unbroken
        // word does not run past the edge.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        double y = 0;
        const double leading = QFontMetricsF(font).leading();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The view can be measured before it has any width; at least one pixel keeps the line
            // breaking meaningful.
            line.setLineWidth(std::max(1.0, width));
            line.setPosition(QPointF(0, y));
            y += line.height() + leading;
            if (!onLine(line)) break;
        }
        layout.endLayout();
    }

    // The strip is subtracted whether or not the control is visible. A height of 100 leaves 82
    // with "show more" and 100 without it. If the room depended on visibility, showing the control
    // could change the very measurement that decided to show it.
    double textRoom() const { return std::max(0, height() - padding_); }

    void measure() {
        intrinsic_ = fullHeight(text_, font(), width());
        truncated_ = 0;
        forEachLine(text_, font(), width(), [this](const QTextLine& line) {
            if (line.y() + line.height() > textRoom() + 0.5) return false;
            truncated_ = line.y() + line.height();
            return true;
        });
        if (more_) {
            // Any line left out makes the truncated height smaller than the full one. Empty text
            // and text that fits give two equal values and keep the control hidden.
            more_->setVisible(truncated_ < intrinsic_);
            // The control's size has to be settled before the move, which places it by its own
            // width and height.
            more_->adjustSize();
            more_->move(width() - more_->width(), height() - more_->height() - 5);
        }
        update();
    }

    QString text_;
    QColor colour_;
    int padding_;
    StyledButton* more_ = nullptr;
    double intrinsic_ = 0;
    double truncated_ = 0;
};

PluginDetailsComponent::PluginDetailsComponent() {
    AccessibilityIds::setAccessiblityScreen(*this, AccessibilityIds::Screens::pluginDetails);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, qColor("tlBackground"));
    setPalette(palette);
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
}

// Defined here, where AlertPresenter is a complete type, as a std::unique_ptr needs when it
// deletes its object.
PluginDetailsComponent::~PluginDetailsComponent() = default;

void PluginDetailsComponent::setProps(const Props& props) {
    const bool first = !hasProps_;
    const bool pluginChanged = first || props.plugin != props_.plugin;
    // The section ids alone are not enough: the list can stay the same while the content behind an
    // id arrives or changes, so the values are compared too.
    const bool sectionsChanged = first || props.sections != props_.sections || props.sectionValues != props_.sectionValues;
    const bool recommendedChanged = first || props.recommendations != props_.recommendations;
    // Builders and handlers read props_, so it is replaced before any of them runs, and after the
    // comparisons above, which need the previous values.
    props_ = props;
    hasProps_ = true;
    if (first) {
        buildNavigation();
    } else if (pluginChanged) {
        // Covers the media, the recommendations and the install area as well, since rebuildPage
        // fills all of them from the new props.
        rebuildPage();
    } else {
        if (sectionsChanged) rebuildMedia();
        if (recommendedChanged) rebuildRecommended();
        // Runs without a comparison because the progress can come from a callback, whose result is
        // not among the values compared above.
        refreshInstallArea();
    }
    // The presenter is created once, on the first call that has `main`. From then on each call
    // only reconciles it, after the page itself has been brought up to date.
    if (!alert_ && props_.main) alert_ = std::make_unique<unaflow::AlertPresenter>(this, props_.alertStatus, props_.main);
    if (alert_) alert_->reconcile();
}

void PluginDetailsComponent::buildNavigation() {
    // The pushed page's route lives in presentRoute_, and the navigation view reads and writes it
    // through this binding. Code that sets the member directly also has to call refresh() on the
    // view, as the recommendations do.
    navigation_ = new StackNavigationView<PluginDetailsRoutingViews>(
        props_.router,
        unaflow::Binding<std::optional<Route>>([this] { return presentRoute_; },
                                               [this](const std::optional<Route>& route) { presentRoute_ = route; }),
        [this] {
            // The navigation view may ask for the page more than once. The first build is the
            // opening; every later one counts as a return to the page, so of three builds the
            // second and third call pageReturned.
            QWidget* page = buildPage();
            if (pageBuilt_ && props_.pageReturned) props_.pageReturned();
            pageBuilt_ = true;
            return page;
        },
        false, true, nullptr, this);
    outer_->addWidget(navigation_);
}

QWidget* PluginDetailsComponent::buildPage() {
    auto* page = new QWidget;
    AccessibilityIds::setAccessiblityId(*page, Id::page);
    page_ = page;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll_ = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width. With the horizontal bar switched off, texts have
    // to wrap or shorten instead of running out of reach.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the content paint no background of their own, so the page colour set in the
    // constructor shows through.
    scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(50, 2, 50, 0);
    column_ = column;
    scroll->setWidget(content);
    QObject::connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkLastSectionAppeared(); });
    // A new size can bring the last section into view without any scrolling, so the check runs
    // here as well as on the scroll bar.
    readSize(page, [this](QSize size) {
        applyPageWidth(size.width());
        checkLastSectionAppeared();
    });
    // No size report has arrived yet, so the component's own width stands in, at least 1.
    // rebuildPage needs this value, and also column_, without which it returns at once.
    pageWidth_ = std::max(width(), 1);
    rebuildPage();
    return page;
}

void PluginDetailsComponent::rebuildPage() {
    if (!column_) return;
    // takeAt hands over the layout item, which has to be deleted here. Its widget goes through
    // deleteLater, because the rebuild can be running inside a signal sent by one of these
    // widgets. The closing stretch has no widget.
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    // Cleared before the early return for a missing plugin, so that methods testing these pointers
    // skip parts that are about to be deleted.
    header_ = description_ = media_ = tutorial_ = recommended_ = nullptr;
    descriptionVideo_ = descriptionColumn_ = tutorialColumn_ = tutorialVideo_ = nullptr;
    installArea_ = nullptr;
    sectionViews_.clear();
    // Forgets the section already reported, so the new page's last section asks for more even when
    // it has the same id.
    lastAppeared_.reset();
    isCompact_ = true;  // a new page starts compact; its description block's first report decides
    if (!props_.plugin) return;
    const Plugin& plugin = *props_.plugin;

    // 1. Header.
    header_ = new QWidget;
    auto* header = new QVBoxLayout(header_);
    header->setContentsMargins(0, 20, 0, 30);
    header->setSpacing(20);
    auto* headerRow = new QHBoxLayout;
    headerRow->setAlignment(Qt::AlignTop);
    auto* identity = new QHBoxLayout;
    identity->setSpacing(24);
    WebImage::Options options;
    const QPixmap placeholder = AssetCatalog::contains("placeholder") ? AssetCatalog::pixmap("placeholder", QSize(100, 100))
                                                                       : catalogPlaceholder();
    auto* image = new WebImage(plugin.image ? scaledImageURL(*plugin.image, QSizeF(100, 100)) : std::nullopt, placeholder,
                               unaflow::Binding<std::optional<QImage>>::constant(std::nullopt), options);
    image->setFixedSize(100, 100);
    // The fixed size is set first because the mask is cut to the current size. The image keeps
    // that size, so one call is enough.
    clipRounded(image, 20);
    AccessibilityIds::setAccessiblityId(*image, Id::pluginImage);
    identity->addWidget(image);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(6);
    titles->setContentsMargins(0, 0, 0, 4);
    // The stretches above and below keep the titles centred beside the image, whether or not there
    // is a short description.
    titles->addStretch();
    name_ = lineLabel(plugin.name, pageFont(FontFace::sourceSansProBold, PluginDetailsLayout::nameFontSize(pageWidth_)), Qt::white,
                      Id::pluginName);
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(name_);
    if (!plugin.shortDescription.empty()) {
        auto* shortText = lineLabel(plugin.shortDescription, pageFont(FontFace::sourceSansProSemiBold, 20), qColor("grey70"),
                                    Id::pluginShortDescription);
        shortText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        titles->addWidget(shortText);
    }
    titles->addStretch();
    identity->addLayout(titles, 1);
    headerRow->addLayout(identity, 1);
    // One of two places for the install area: the end of the header row when wide, the row below
    // it when compact. placeMovingParts puts it into one of them.
    auto* trailing = new QHBoxLayout;
    trailing->setSpacing(16);
    headerTrailing_ = trailing;
    headerRow->addLayout(trailing);
    header->addLayout(headerRow);
    auto* compactRow = new QHBoxLayout;
    // The install area is later inserted at index 0, ahead of this stretch, which keeps it at the
    // leading edge.
    compactRow->addStretch();
    compactRow_ = compactRow;
    header->addLayout(compactRow);
    column_->addWidget(header_);

    // Has neither parent nor layout until placeMovingParts runs at the end of this method.
    installArea_ = new QWidget;
    AccessibilityIds::setAccessiblityId(*installArea_, Id::installArea);
    if (isCaptionsEntry(plugin)) {
        auto* row = new QHBoxLayout(installArea_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(24);
        auto* text = pageLabel(platform::Localizer::localized("pluginDetails_captions_full_installed"),
                               pageFont(FontFace::sourceSansProBold, 16), qColor("grey70"), Id::captionsInstalledText);
        limitLines(text, 2);
        text->setFixedWidth(300);
        row->addWidget(text);
        // The captions tool's own program opens here ("Open in Final Cut Pro" stays the export's label).
        auto* open = new StyledButton(MainButtonStyle(), pageText("common_open_fcp"));
        AccessibilityIds::setAccessiblityId(*open, Id::openInFCPButton);
        // 150 wide, or wider when the label needs it: a cut label would hide what the button does.
        open->setMinimumWidth(std::max(150, open->sizeHint().width()));
        open->setAction([this] {
            if (props_.openCaptions) props_.openCaptions();
        });
        row->addWidget(open);
    } else {
        auto* row = new QHBoxLayout(installArea_);
        row->setContentsMargins(0, 0, 0, 0);
        // Created with default inputs, which refreshInstallArea replaces before this method ends.
        // The click checks the sign-in state of that moment, so signing in needs no rebuild of the
        // button. A signed-out click only opens the sign-in sheet; installing takes another click.
        installButton_ = new InstallButton(InstallButton::Inputs{}, [this] {
            if (props_.isUserLoggedIn) {
                if (props_.toggleInstall) props_.toggleInstall();
            } else {
                presentSheet(Route::signIn(), Id::signInSheet);
            }
        });
        AccessibilityIds::setAccessiblityId(*installButton_, Id::installButton);
        installButton_->setFixedHeight(40);
        row->addWidget(installButton_);
    }

    // 2. Description.
    description_ = new QWidget;
    auto* block = new QVBoxLayout(description_);
    block->setContentsMargins(0, 0, 0, 40);
    block->setSpacing(20);
    auto* row = new QHBoxLayout;
    row->setAlignment(Qt::AlignTop);
    descriptionRow_ = row;
    descriptionVideo_ = nullptr;
    // Without a usable address no player is created, and the text column, the row's only
    // stretching item, takes the full width.
    if (const auto address = PluginDetailsLayout::videoAddress(plugin.descriptionVideoURL)) {
        auto* video = new YouTubePlayerView(*address, false, false, videoHosts(platform::BundleInfo::main()), props_.workspace);
        AccessibilityIds::setAccessiblityId(*video, Id::descriptionVideo);
        descriptionVideo_ = video;
        row->addWidget(video, 0, Qt::AlignTop);
    }
    descriptionColumn_ = new QWidget;
    auto* columnLayout = new QVBoxLayout(descriptionColumn_);
    descriptionColumnLayout_ = columnLayout;
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    if (!plugin.descriptionTitle.empty()) {
        auto* title = pageLabel(plugin.descriptionTitle, Font::title2(), Qt::white, Id::descriptionTitle);
        title->setContentsMargins(0, 0, 0, 10);
        title->setWordWrap(true);
        columnLayout->addWidget(title);
    }
    descriptionText_ = new PluginDetailsTextView(plugin.description, Font::body(), qColor("grey70"), true, [this] {
        if (props_.plugin) presentText(QString::fromStdString(props_.plugin->description));
    }, Id::descriptionText);
    // This is the column's one stretching item. applyPageWidth fixes the column's height, the
    // title, compatibility line and buttons take theirs, and the text is cut to the remainder.
    columnLayout->addWidget(descriptionText_, 1);
    compatibility_ = nullptr;
    if (!plugin.compatible.empty()) {
        compatibility_ = pageLabel(platform::Localizer::localized("pluginDetails_compatible") + " " + plugin.compatible,
                                   Font::subheadline(), Qt::white, Id::compatibility);
        limitLines(compatibility_, 2);
        columnLayout->addWidget(compatibility_);
    }
    const auto linkButton = [](const char* icon, const char* key, Id id) {
        auto* button = new StyledButton(PlainButtonStyle(true), pageText(key));
        // `icon` is captured as a bare pointer and read when the image is asked for later. That
        // holds because the callers pass string literals, which live as long as the program.
        button->setImage([icon](QSize size, std::optional<QColor> tint) { return AssetCatalog::pixmap(icon, size, tint); },
                         QSize(16, 16), StyledButton::ImageTint::content());
        button->setLabelSpacing(8);
        AccessibilityIds::setAccessiblityId(*button, id);
        return button;
    };
    userGuide_ = linkButton("iconBook", "pluginDetails_userGuide", Id::userGuideButton);
    userGuide_->setAction([this] {
        if (props_.plugin) openLink(props_.plugin->userGuideURL);
    });
    contactSupport_ = linkButton("iconSupport", "pluginDetails_contactSupport", Id::contactSupportButton);
    contactSupport_->setAction([this] { openLink(props_.contactFormURL); });
    // The link buttons also have two places: this column beside the video when wide, and the row
    // under the block when compact. They belong to neither until placeMovingParts runs.
    buttonsColumn_ = new QWidget;
    auto* buttonsColumn = new QVBoxLayout(buttonsColumn_);
    buttonsColumn->setContentsMargins(0, 0, 0, 0);
    buttonsColumn->setSpacing(12);
    buttonsColumn->setAlignment(Qt::AlignLeading);
    columnLayout->addWidget(buttonsColumn_);
    row->addWidget(descriptionColumn_, 1);
    block->addLayout(row);
    buttonsRow_ = new QWidget;
    auto* buttonsRow = new QHBoxLayout(buttonsRow_);
    buttonsRow->setContentsMargins(0, 0, 0, 0);
    buttonsRow->setSpacing(16);
    // placeMovingParts inserts the buttons at 0 and 1, ahead of this stretch, so they stay at the
    // leading edge.
    buttonsRow->addStretch();
    block->addWidget(buttonsRow_);
    column_->addWidget(description_);
    // Reports the block's width, not the page's: the column's side margins take 50 + 50, so a page
    // 1000 wide leaves at most 900 here. The choice between compact and wide rests on this smaller
    // number.
    readSizeWithPhase(description_, [this](QSize size, bool firstReport) { applyCompactReport(size.width(), firstReport); });

    // 3. Media sections, 4. tutorial, 5. recommendations, 6. the rest of the page.
    media_ = new QWidget;
    column_->addWidget(media_);
    rebuildMedia();
    if (plugin.tutorial) {
        const Tutorial& tutorial = *plugin.tutorial;
        tutorial_ = new QWidget;
        auto* tutorialBlock = new QVBoxLayout(tutorial_);
        tutorialBlock->setContentsMargins(0, 0, 0, 60);
        tutorialBlock->setSpacing(23);
        auto* heading = lineLabel(tutorial.name, Font::title1(), Qt::white, Id::tutorialTitle);
        heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        tutorialBlock->addWidget(heading);
        auto* tutorialRow = new QHBoxLayout;
        tutorialRow_ = tutorialRow;
        if (const auto address = PluginDetailsLayout::videoAddress(tutorial.videoURL)) {
            auto* video = new YouTubePlayerView(*address, false, false, videoHosts(platform::BundleInfo::main()), props_.workspace);
            AccessibilityIds::setAccessiblityId(*video, Id::tutorialVideo);
            tutorialVideo_ = video;
            // The player and the texts have the same stretch and share the row one to one. Only
            // the height is fixed later, unlike the description's player, which gets a fixed width
            // too.
            tutorialRow->addWidget(video, 1);
        }
        tutorialColumn_ = new QWidget;
        auto* texts = new QVBoxLayout(tutorialColumn_);
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(0);
        auto* shortText = pageLabel(tutorial.shortDescription, Font::title3(), Qt::white, Id::tutorialShortDescription);
        shortText->setContentsMargins(0, 0, 0, 10);
        shortText->setWordWrap(true);
        texts->addWidget(shortText);
        // Without "show more" no strip is reserved, so the text can use the full height, and the
        // null callback is never installed.
        texts->addWidget(new PluginDetailsTextView(tutorial.tutorialDescription, Font::body(), qColor("grey70"), false, nullptr,
                                                   Id::tutorialText),
                         1);
        tutorialRow->addWidget(tutorialColumn_, 1);
        tutorialBlock->addLayout(tutorialRow);
        column_->addWidget(tutorial_);
    }
    recommended_ = new QWidget;
    column_->addWidget(recommended_);
    rebuildRecommended();
    // Takes up spare height, so a short page keeps its blocks together at the top.
    column_->addStretch(1);

    // These three come last because they work on the widgets created above. The width is applied
    // again by hand, since a rebuild inside an unchanged page need not bring a new size report.
    refreshInstallArea();
    placeMovingParts();
    applyPageWidth(pageWidth_);
}

void PluginDetailsComponent::rebuildMedia() {
    if (!media_ || !props_.plugin) return;
    // The new block is put together outside the column and then swapped in whole, which keeps its
    // place between the description and what follows.
    auto* fresh = new QWidget;
    auto* block = new QVBoxLayout(fresh);
    block->setContentsMargins(0, 0, 0, 60);
    block->setSpacing(24);
    auto* title = lineLabel(props_.plugin->previewSectionTitle, Font::title1(), Qt::white, Id::mediaTitle);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    block->addWidget(title);
    sectionViews_.clear();
    // The last view made here triggers loading, and it belongs to the last section that could be
    // found. For ids 3, 5 and 8 with 8 not stored, that is the view of 5.
    for (const auto& id : props_.sections) {
        const auto section = props_.sectionById ? props_.sectionById(id) : std::nullopt;
        if (!section) continue;  // not stored (yet): nothing to draw
        QWidget* view = pluginMediaSection(
            *section,
            [this](const PluginPreview& preview) { presentSheet(Route::previewDetails(preview.id), Id::previewSheet); },
            [this, id] {
                // Looked up again at the click, because the section may have changed or gone since
                // the view was built; if it is gone, nothing opens.
                const auto now = props_.sectionById ? props_.sectionById(id) : std::nullopt;
                if (now) presentSheet(Route::galleryDetails(now->id), Id::gallerySheet);
            });
        // checkLastSectionAppeared has only the widget at hand and reads the section's id back
        // from this property.
        view->setProperty("sectionId", QVariant::fromValue<qint64>(id.value));
        block->addWidget(view);
        sectionViews_.emplace_back(view);
    }
    // replaceWidget returns the old layout item, which the caller has to delete. The widget it
    // held is untouched by that and is removed separately.
    delete column_->replaceWidget(media_, fresh);
    media_->deleteLater();
    media_ = fresh;
    // A different last section clears the mark, so it can ask for the next page. If 5 was reported
    // and the list now ends in 9, the mark goes; if it still ends in 5, the mark stays and the
    // rebuild causes no second request.
    if (!sectionViews_.empty() && lastAppeared_ && sectionViews_.back()->property("sectionId").toLongLong() != lastAppeared_->value) {
        lastAppeared_.reset();
    }
    // The new views have no position until the layout has run, so the check waits for the event
    // loop. With `this` as context the call is dropped if the component is destroyed first.
    QTimer::singleShot(0, this, [this] { checkLastSectionAppeared(); });
}

void PluginDetailsComponent::rebuildRecommended() {
    if (!recommended_) return;
    QWidget* fresh = nullptr;
    if (!props_.recommendations.empty() && props_.makeSection) {
        Section section;
        section.id = Section::Id{-1};
        section.name = platform::Localizer::localized("pluginDetails_recommended");
        section.itemsType = SectionType::plugins;
        section.sectionSize = SectionSize::small;
        section.itemsCount = 0;
        for (const Plugin& plugin : props_.recommendations) section.items.push_back(SectionItem{plugin});
        SectionView::Actions actions;
        actions.pluginAction = [this](const Plugin::Id& id, const PluginActions& action) {
            // Other kinds of action are ignored in this list. For openDetails the route is in
            // place before the navigation view is refreshed.
            if (action.kind != PluginActions::Case::openDetails) return;
            presentRoute_ = Route::pluginDetails(id);
            if (navigation_) navigation_->refresh();
        };
        actions.categoryAction = [](const Category::Id&) {};
        actions.showMoreAction = [] {};
        actions.loadMoreAction = [] {};
        QWidget* view = props_.makeSection(section, actions, pageFont(FontFace::sourceSansProBold, 38));
        view->setContentsMargins(0, 0, 0, 70);
        fresh = view;
    } else {
        fresh = new QWidget;
        // Even without recommendations a widget of no height stays in the column, so that the next
        // rebuild finds something to replace.
        fresh->setFixedHeight(0);
    }
    AccessibilityIds::setAccessiblityId(*fresh, Id::recommended);
    delete column_->replaceWidget(recommended_, fresh);
    recommended_->deleteLater();
    recommended_ = fresh;
}

void PluginDetailsComponent::refreshInstallArea() {
    if (!installButton_ || !props_.plugin) return;
    // The callback, when set, is asked for this plugin's own progress and takes precedence over
    // the plain value in the props.
    const auto progress = props_.installingProgress ? props_.installingProgress(props_.plugin->id) : props_.installProgress;
    installButton_->setInputs(InstallButton::Inputs{props_.isInstalled, progress, props_.isUserLoggedIn, props_.downloadFailures});
}

void PluginDetailsComponent::placeMovingParts() {
    if (!installArea_ || !headerTrailing_ || !compactRow_) return;
    // Removed from both rows without asking which one holds it: removing a widget that a layout
    // does not contain does nothing. The same code therefore serves the first placement and every
    // later move.
    headerTrailing_->removeWidget(installArea_);
    compactRow_->removeWidget(installArea_);
    if (isCompact_) {
        compactRow_->insertWidget(0, installArea_);
    } else {
        headerTrailing_->addWidget(installArea_);
    }
    // The casts rely on rebuildPage giving these widgets a QVBoxLayout and a QHBoxLayout, both of
    // them QBoxLayouts. Another kind of layout there would break them.
    auto* column = static_cast<QBoxLayout*>(buttonsColumn_->layout());
    auto* row = static_cast<QBoxLayout*>(buttonsRow_->layout());
    for (StyledButton* button : {userGuide_.data(), contactSupport_.data()}) {
        column->removeWidget(button);
        row->removeWidget(button);
    }
    if (isCompact_) {
        row->insertWidget(0, userGuide_);
        row->insertWidget(1, contactSupport_);
    } else {
        column->addWidget(userGuide_, 0, Qt::AlignLeading);
        column->addWidget(contactSupport_, 0, Qt::AlignLeading);
    }
    // Just one holder has buttons at a time; hiding the empty one keeps it from taking up space in
    // the block.
    buttonsColumn_->setVisible(!isCompact_);
    buttonsRow_->setVisible(isCompact_);
    // The gap of 16 separates the line from the buttons below it, which are there only in the wide
    // arrangement.
    if (compatibility_) compatibility_->setContentsMargins(0, 0, 0, isCompact_ ? 0 : 16);
}

void PluginDetailsComponent::applyCompactReport(double width, bool firstReport) {
    // Nothing animates here: the moving parts change places at once, first report or not.
    (void)firstReport;
    // The decision takes the current arrangement as well as the width. An unchanged result stops
    // here, so the size reports that a move itself can cause do not make the parts move again.
    const bool compact = PluginDetailsLayout::compactAfterReport(isCompact_, width);
    if (compact == isCompact_) return;
    isCompact_ = compact;
    placeMovingParts();
}

void PluginDetailsComponent::applyPageWidth(double width) {
    // Kept so that a later rebuildPage can size its new widgets without waiting for a report.
    pageWidth_ = width;
    const double videoWidth = PluginDetailsLayout::videoWidth(width);
    const double videoHeight = PluginDetailsLayout::videoHeight(width);
    // The spacing follows the video's width, not the page's, and the cast drops the fraction: 24.8
    // becomes 24.
    const int spacing = static_cast<int>(PluginDetailsLayout::rowSpacing(videoWidth));
    if (descriptionVideo_) {
        descriptionVideo_->setFixedSize(static_cast<int>(videoWidth), static_cast<int>(videoHeight));
        // Cut again after each resize, because the earlier mask fits only the earlier size.
        clipRounded(descriptionVideo_, 20);
    }
    // The text column is as high as the video, even when the plugin has none. This limit is what
    // makes a long description end in "show more".
    if (descriptionColumn_) descriptionColumn_->setFixedHeight(static_cast<int>(videoHeight));
    if (descriptionRow_) descriptionRow_->setSpacing(spacing);
    if (tutorialColumn_) tutorialColumn_->setFixedHeight(static_cast<int>(videoHeight));
    if (tutorialVideo_) tutorialVideo_->setFixedHeight(static_cast<int>(videoHeight));
    if (tutorialRow_) tutorialRow_->setSpacing(spacing);
    if (name_) name_->setFont(pageFont(FontFace::sourceSansProBold, PluginDetailsLayout::nameFontSize(width)));
}

void PluginDetailsComponent::checkLastSectionAppeared() {
    if (sectionViews_.empty() || !scroll_ || !sectionViews_.back()) return;
    QWidget* last = sectionViews_.back();
    const qint64 lastId = last->property("sectionId").toLongLong();
    // The section's rectangle in viewport coordinates. In a viewport 600 high, a section whose top
    // is at 590 shows 10 pixels and counts as visible; with its top at 600 it does not.
    const QRect inViewport(last->mapTo(scroll_->viewport(), QPoint(0, 0)), last->size());
    const bool visible = last->isVisible() && scroll_->viewport()->rect().intersects(inViewport);
    if (!visible) {
        // Once the section has left the view the mark is dropped, so scrolling back to it asks for
        // more again.
        if (lastAppeared_ && lastAppeared_->value == lastId) lastAppeared_.reset();
        return;
    }
    // While the same section stays in view, further scroll and size events end here, so each
    // appearance makes one request.
    if (lastAppeared_ && lastAppeared_->value == lastId) return;
    // Marked before the callback, so that a check running again during the callback does not send
    // a second request.
    lastAppeared_ = PluginPreviewSection::Id{lastId};
    if (props_.loadMoreSections) props_.loadMoreSections();
}

void PluginDetailsComponent::openLink(const std::string& url) {
    // A refused link, like a missing workspace, changes nothing on the page and leaves just a line
    // on the error stream.
    if (props_.workspace && props_.workspace->openBrowserURL(url)) return;
    std::cerr << "Plugin page: not opening \"" << url << "\": only http and https links open in the browser" << std::endl;
}

void PluginDetailsComponent::presentSheet(const Route& route, Id id) {
    // While a sheet is open further requests are ignored, so a double click does not stack two.
    if (sheet_) return;
    auto built = props_.router.view(route);
    // The router's result has two alternatives, one for each kind of view. Either way the widget
    // is moved out and owned here until the layout takes it over below.
    std::unique_ptr<QWidget> content = built.isTrueContent() ? std::move(built.trueContent()) : std::move(built.falseContent());
    auto* sheet = new QDialog(window());
    AccessibilityIds::setAccessiblityId(*sheet, id);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    keepSheetOverWindow(sheet);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content) layout->addWidget(content.release());
    sheet_ = sheet;
    // open() returns at once and does not wait for the sheet to close, so nothing after this call
    // may count on the user's answer.
    sheet->open();
}

void PluginDetailsComponent::presentText(const QString& text) {
    // The full text has its own guard, separate from the one for routed sheets.
    if (textSheet_) return;
    auto* sheet = new QDialog(window());
    AccessibilityIds::setAccessiblityId(*sheet, Id::textSheet);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    keepSheetOverWindow(sheet);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // The close callback holds a guarded pointer, which turns null when the dialog is deleted, so
    // a late call does nothing.
    QPointer<QDialog> weak = sheet;
    layout->addWidget(new TextDetailsView(text, [weak] {
        if (weak) weak->close();
    }));
    textSheet_ = sheet;
    sheet->open();
}

// Also false while no description text has been built, for example before the first props arrive.
bool PluginDetailsComponent::isShowMoreShown() const { return descriptionText_ && descriptionText_->isShowMoreShown(); }

}  // namespace tessaloom
