// Renders every kit control of this folder in its states to PNG files under the build folder
// (<build>/tests/Code/Common/UIKitWidgets/gallery/), so a person can look at them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "Code/Common/UI/AuthTextField.h"
#include "Code/Common/UI/CustomFont.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/HintModalView.h"
#include "Code/Common/UI/HintView.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/LargeNavBar.h"
#include "Code/Common/UI/MarkdownView.h"
#include "Code/Common/UI/StackNavigationView.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UI/TessaloomAlertView.h"
#include "Code/Common/UI/TextView.h"
#include "Code/Common/UI/TrailingNavigationBar.h"
#include "Code/Common/UIKit/NamedColors.h"

namespace tessaloom {
namespace {

// Creates the folder along with missing parents. mkpath also succeeds when the folder exists, so
// every save can call this without checking first.
QString galleryFolder() {
    const QString folder = QStringLiteral(TESSALOOM_BINARY_DIR "/gallery");
    QDir().mkpath(folder);
    return folder;
}

// A board on the application's background with a caption above each cell.
class Board : public QWidget {
public:
    explicit Board(int columns) : columns_(columns) {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, qColor("tlBackground"));
        palette.setColor(QPalette::WindowText, qColor("grey70"));
        setPalette(palette);
        grid_ = new QGridLayout(this);
        grid_->setContentsMargins(24, 24, 24, 24);
        grid_->setHorizontalSpacing(24);
        grid_->setVerticalSpacing(8);
    }

    // Puts a caption and its widget into the next free cell, filling rows from left to right. The
    // board becomes the widget's parent and so its owner. The pointer comes back with its own
    // type, so a caller can go on to size, hover or click the widget.
    template <class W>
    W* add(const QString& caption, W* widget) {
        // A cell takes two grid rows, the caption's and the widget's below it. With 6 columns the
        // eighth item has count_ 7: row (7 / 6) * 2 = 2 and column 7 % 6 = 1, so its caption is in
        // row 2 and its widget in row 3.
        const int row = (count_ / columns_) * 2;
        const int column = count_ % columns_;
        ++count_;
        auto* label = new QLabel(caption, this);
        label->setFont(Font::caption1());
        grid_->addWidget(label, row, column);
        grid_->addWidget(widget, row + 1, column);
        widget->setParent(this);
        return widget;
    }

    // Sizes the board to its contents, settles the layout, applies the last states and paints into
    // an image without showing a window. It returns void because ASSERT_TRUE needs that; a failed
    // write ends this method but not the calling test.
    void save(const QString& name) {
        adjustSize();
        // Layouts settle before the grab, so the widgets' states below are the ones painted.
        layout()->activate();
        if (prepare_) prepare_();
        const QImage image = grab().toImage();
        const QString path = galleryFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        // Only guards against a collapsed board: the side margins alone take 48 pixels. The look
        // of the controls is not compared with anything.
        EXPECT_GT(image.width(), 100);
    }

    // Optional last step, run by save between layout and painting. It suits states that would not
    // survive, or could not be set, before the widgets have their final geometry. Boards that
    // leave it empty are painted as they were built.
    std::function<void()> prepare_;

private:
    int columns_;
    int count_ = 0;
    QGridLayout* grid_;
};

// Sends the enter event straight to the widget, so the real pointer plays no part. sendEvent
// delivers before it returns, which is why the event can live on the stack. No leave event
// follows, so nothing here ends the hover before the picture is taken.
void hover(QWidget* widget) {
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(widget, &enter);
}

TEST(GalleryTest, Fonts) {
    Board board(1);
    const std::pair<const char*, QFont> rows[] = {
        {"largeTitle 50 Bold", Font::largeTitle()}, {"title1 38 Bold", Font::title1()},
        {"title2 24 Bold", Font::title2()},         {"title3 20 SemiBold", Font::title3()},
        {"headline 18 Regular", Font::headline()},  {"subheadline 16 Bold", Font::subheadline()},
        {"body 16 Regular", Font::body()},          {"callout 14 Bold", Font::callout()},
        {"callout2 14 Regular", Font::callout2()},  {"footnote 12 Regular", Font::footnote()},
        {"caption1 12 SemiBold", Font::caption1()}, {"Poppins footnote 12 SemiBold", CustomFont{NSTextStyle::footnote}.font()},
        {"Poppins title2 20 SemiBold", CustomFont{NSTextStyle::title2}.font()},
    };
    for (const auto& [name, font] : rows) {
        auto* label = new QLabel(QStringLiteral("The quick brown fox – %1").arg(QString::fromLatin1(name)));
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
        board.add(QString::fromLatin1(name), label);
    }
    board.save(QStringLiteral("fonts"));
}

TEST(GalleryTest, Buttons) {
    // Six columns match the six variants added for each style below (plain, hover, press,
    // disabled, loading, special), so each style fills one line of the board. Adding a variant
    // means changing this number too, or the lines drift apart.
    Board board(6);
    struct Row {
        QString name;
        ButtonStyle style;
    };
    const Row rows[] = {
        {QStringLiteral("Main"), MainButtonStyle{}},
        {QStringLiteral("Main custom"), MainButtonStyle(true, false, false, NamedColors::tlYellow())},
        {QStringLiteral("Main clear"), MainButtonStyle(true, false, true)},
        {QStringLiteral("Secondary"), SecondaryButtonStyle{}},
        {QStringLiteral("Warning"), WarningButtonStyle{}},
        {QStringLiteral("Plain"), PlainButtonStyle{}},
        {QStringLiteral("Bordered"), BorderedButtonStyle{}},
        {QStringLiteral("Alert"), AlertButtonStyle{NamedColors::tlPrimary()}},
    };
    // Collected while the board is filled and pressed only from prepare_, once the buttons have
    // their final size.
    std::vector<StyledButton*> pressed;
    for (const auto& row : rows) {
        board.add(row.name + QStringLiteral(" plain"), new StyledButton(row.style, QStringLiteral("Continue")));
        hover(board.add(row.name + QStringLiteral(" hover"), new StyledButton(row.style, QStringLiteral("Continue"))));
        pressed.push_back(board.add(row.name + QStringLiteral(" press"), new StyledButton(row.style, QStringLiteral("Continue"))));
        // Three copies of the same row, so all hold the same variant alternative. That lets the
        // visitor find the type in one of them and use std::get on the others without a
        // std::bad_variant_access.
        ButtonStyle disabled = row.style;
        ButtonStyle loading = row.style;
        ButtonStyle special = row.style;
        QString specialName = QStringLiteral(" —");
        std::visit(
            [&](auto& style) {
                using S = std::decay_t<decltype(style)>;
                // The requires checks let one visitor serve styles with different fields. A style
                // lacking isEnabled or isLoading keeps its copy unchanged, and the button under
                // that caption is built from the plain style.
                if constexpr (requires { style.isEnabled; }) std::get<S>(disabled).isEnabled = false;
                if constexpr (requires { style.isLoading; }) std::get<S>(loading).isLoading = true;
                if constexpr (std::is_same_v<S, SecondaryButtonStyle>) {
                    std::get<S>(special).isWarning = true;
                    specialName = QStringLiteral(" warning");
                }
                // The main style's sixth cell combines both flags, to show which look wins when a
                // button is disabled and loading at once. Styles other than main and secondary
                // have no special state and keep the dash as caption.
                if constexpr (std::is_same_v<S, MainButtonStyle>) {
                    std::get<S>(special).isEnabled = false;
                    std::get<S>(special).isLoading = true;
                    specialName = QStringLiteral(" disabled+loading");
                }
            },
            special);
        auto* disabledButton = board.add(row.name + QStringLiteral(" disabled"), new StyledButton(disabled, QStringLiteral("Continue")));
        // The bordered button is also disabled as a widget, through QWidget::setEnabled, rather
        // than by its style value alone.
        if (std::holds_alternative<BorderedButtonStyle>(row.style)) disabledButton->setEnabled(false);
        board.add(row.name + QStringLiteral(" loading"), new StyledButton(loading, QStringLiteral("Continue")));
        board.add(row.name + specialName, new StyledButton(special, QStringLiteral("Continue")));
    }
    // Presses without releasing, so the buttons are still held down when the board is painted. The
    // lambda refers to the local vector, so save has to run while that vector is alive, as it does
    // at the end of this test.
    board.prepare_ = [&pressed] {
        for (auto* button : pressed) QTest::mousePress(button, Qt::LeftButton, {}, QPoint(4, 4));
        QApplication::processEvents();  // the deferred press looks follow one turn later
    };
    board.save(QStringLiteral("buttons"));
}

TEST(GalleryTest, AlertView) {
    Board board(2);
    // A constant binding keeps both alerts presented: there is no state behind it that a close
    // could change.
    auto open = unaflow::Binding<bool>::constant(true);
    auto* actionable = board.add(
        QStringLiteral("actionable"),
        new TessaloomAlertView(open, "Delete all captions?", std::string("This removes every cue of the session. It cannot be undone."),
                               TessaloomAlertType::actionable({TessaloomActionData::destructive("Delete"),
                                                               TessaloomActionData::primary("Keep", {})})));
    actionable->setFixedWidth(420);
    auto* content = board.add(QStringLiteral("content"),
                              new TessaloomAlertView(open, "A long title that wraps over more than one line, each line centred",
                                                     std::nullopt, TessaloomAlertType::content()));
    // The narrow fixed width makes the long title wrap, which is what this cell is meant to show.
    content->setFixedWidth(320);
    board.save(QStringLiteral("alert"));
}

TEST(GalleryTest, TextFields) {
    Board board(2);
    auto value = [](std::string text) { return unaflow::Binding<std::string>::constant(std::move(text)); };
    // Builds one field from the few properties that vary between cells. An empty type compares
    // unequal to password, so those fields get the E-mail title. The text is a constant binding,
    // so what is painted is what was passed in.
    const auto field = [&](std::string text, std::optional<std::string> error, std::optional<TextContentType> type, bool focused) {
        AuthTextField::Props props;
        props.title = type == TextContentType::password ? "Password" : "E-mail";
        props.text = value(std::move(text));
        props.placeholder = "name@example.com";
        props.error = std::move(error);
        props.contentType = type;
        props.isFocused = focused;
        auto* widget = new AuthTextField(props);
        widget->setFixedWidth(320);
        return widget;
    };
    board.add(QStringLiteral("empty"), field("", std::nullopt, std::nullopt, false));
    board.add(QStringLiteral("focused"), field("ana@example.com", std::nullopt, std::nullopt, true));
    board.add(QStringLiteral("error"), field("ana@", std::string("Please enter a valid e-mail address."), std::nullopt, false));
    board.add(QStringLiteral("password masked"), field("secret", std::nullopt, TextContentType::password, false));
    auto* revealed = board.add(QStringLiteral("password revealed"), field("secret", std::nullopt, TextContentType::password, false));
    // Both password fields start out the same; this click on the eye is the only difference
    // between the masked and the revealed cell.
    QTest::mouseClick(revealed->findChild<QAbstractButton*>("authTextFieldEye"), Qt::LeftButton);
    auto* text = board.add(QStringLiteral("TextView"), new TextView(value("Read more at https://example.com/help.\nA second line.")));
    text->setFixedSize(320, 60);
    QApplication::processEvents();  // the focused field's text colour follows on the next turn
    board.save(QStringLiteral("textfields"));
}

enum class GalleryRoute { settings };
// The smallest routing the navigation stack can be built with here: a route type, a destination
// type and a view function that turns one into the other.
struct GalleryRouting {
    using Route = GalleryRoute;
    using Destination = std::unique_ptr<QWidget>;
    // The route is ignored because the enum has a single value. The layout makes the label a child
    // of the page, so the returned unique_ptr owns the whole page. The closing stretch keeps the
    // label at the top.
    Destination view(const Route&) const {
        auto page = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(page.get());
        column->setContentsMargins(50, 80, 50, 20);
        auto* label = new QLabel(QStringLiteral("The pushed page's content"));
        label->setFont(Font::title2());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
        column->addWidget(label);
        column->addStretch(1);
        return page;
    }
};

TEST(GalleryTest, StackNavigation) {
    Board board(2);
    auto* owner = new QWidget;
    auto* bar = new TrailingNavigationBar(true, [] { return new StyledButton(MainButtonStyle{}, QStringLiteral("Export")); }, -20, owner);
    TrailingNavigationBar::setFor(owner, bar);
    auto* ownerLayout = new QVBoxLayout(owner);
    ownerLayout->setContentsMargins(0, 0, 0, 0);
    // A route that is already set makes the stack show the pushed page from the start. The binding
    // is constant, so the back item cannot pop it.
    std::optional<GalleryRoute> route = GalleryRoute::settings;
    auto* stack = new StackNavigationView<GalleryRouting>(
        unaflow::Router<GalleryRouting>{}, unaflow::Binding<std::optional<GalleryRoute>>::constant(route),
        [] { return new LargeNavBar("Root"); }, true, true, {}, owner);
    ownerLayout->addWidget(stack);
    owner->setFixedSize(560, 240);
    board.add(QStringLiteral("page with back and trailing items (offset -20)"), owner);
    // With no route the stack stays on its root, here a LargeNavBar. It has no owner and no
    // trailing bar, unlike the stack above.
    auto* root = new StackNavigationView<GalleryRouting>(
        unaflow::Router<GalleryRouting>{}, unaflow::Binding<std::optional<GalleryRoute>>::constant(std::nullopt),
        [] { return new LargeNavBar("Library"); }, false, true, {});
    root->setFixedSize(560, 240);
    board.add(QStringLiteral("root without domain (45-pixel band), LargeNavBar"), root);
    board.save(QStringLiteral("stacknavigation"));
}

TEST(GalleryTest, Hints) {
    Board board(2);
    // Only the button is drawn. Its sheet is not opened, so the empty content does not matter.
    board.add(QStringLiteral("HintView button"), new HintView(HintView::Content{}));
    HintInfo info{"Generation type",
                  std::string("Choose **on-device** to keep your media on this computer, or *cloud* for speed. "
                              "[Learn more](https://example.com)."),
                  std::string("Cloud generation uploads the audio of your clip."), ImageResource{"iconInfo"}, 320};
    // The dismiss callback is left empty because nothing on this board clicks the cross.
    auto* modal = board.add(QStringLiteral("HintModalView"), new HintModalView(info, {}));
    modal->setFixedWidth(380);
    auto* markdown = board.add(QStringLiteral("MarkdownView (lists, code, raw HTML dropped)"),
                               new MarkdownView("- one\n- `two`\n\n<b>raw</b> html ~~struck~~", {hintMarkdownTextStyle(14), qColor("grey90"), Qt::AlignLeft, 300}));
    Q_UNUSED(markdown);
    board.save(QStringLiteral("hints"));
}

}  // namespace
}  // namespace tessaloom
