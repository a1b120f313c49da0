// Renders every control of the kit in its states to PNG files under the build folder
// (gallery/<control>.png), so a person can look at them. Each page is a dark column of captioned
// states, as the application's screens show them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/BidirectionalSlider.h"
#include "Code/Common/UI/CloseButton.h"
#include "Code/Common/UI/ColorPickerPopoverView.h"
#include "Code/Common/UI/ComboBoxView.h"
#include "Code/Common/UI/CustomPicker.h"
#include "Code/Common/UI/CustomRadioButtonPicker.h"
#include "Code/Common/UI/PixelsTextField.h"
#include "Code/Common/UI/RoundedCornersShape.h"
#include "Code/Common/UI/SteppableNumericInput.h"
#include "Code/Common/UI/SteppableSliderWithNSSlider.h"
#include "Code/Common/UI/WebImage.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "tests/Code/Common/UIControls/UIControlsTestSupport.h"

namespace tessaloom {
namespace {

using testing::Language;
using testing::languages;

// Creates the folder on first use and accepts one that is already there. Pictures from an earlier
// run are overwritten when they have the same name.
std::filesystem::path galleryFolder() {
    const auto folder = std::filesystem::path(TESSALOOM_BINARY_DIR) / "gallery";
    std::filesystem::create_directories(folder);
    return folder;
}

QColor qcolor(const captions::Color& colour) {
    return basekit::toQColor(colour);
}

// A dark page holding captioned states in a column.
class Page : public QWidget {
public:
    explicit Page(int width) {
        setAutoFillBackground(true);
        // Children without a palette of their own inherit these colours from the page, so plain
        // labels and Qt controls also come out light on dark.
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, qcolor(NamedColors::tlBackground()));
        palette.setColor(QPalette::WindowText, qcolor(NamedColors::white()));
        palette.setColor(QPalette::Base, qcolor(NamedColors::grey20()));
        palette.setColor(QPalette::Text, qcolor(NamedColors::white()));
        palette.setColor(QPalette::Button, qcolor(NamedColors::grey20()));
        palette.setColor(QPalette::ButtonText, qcolor(NamedColors::white()));
        setPalette(palette);
        // Only the width is fixed here; the height follows the column until save() sets it.
        setFixedWidth(width);
        column_ = new QVBoxLayout(this);
        column_->setContentsMargins(20, 20, 20, 20);
        column_->setSpacing(10);
    }

    // Puts a grey caption and then the control at the end of the column. The control becomes a
    // child of the page, which deletes it, so callers can pass a bare new. A height of 0 or less
    // leaves the control to its own size; ShapesView is given 64 because it has no layout or size
    // hint to ask.
    template <class W>
    W* add(const QString& caption, W* control, int height = -1) {
        auto* label = new QLabel(caption, this);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, qcolor(NamedColors::grey50()));
        label->setPalette(palette);
        column_->addWidget(label);
        control->setParent(this);
        if (height > 0) {
            control->setFixedHeight(height);
        }
        column_->addWidget(control);
        return control;
    }

    void addSpace(int height) { column_->addSpacing(height); }

    // Sizes, shows and grabs the page. It is meant to be called once, after the last add(), since
    // each call appends another stretch to the column. The page stays visible afterwards, so a
    // test can change a control and grab it again.
    void save(const std::string& name, int height = -1) {
        column_->addStretch(1);
        adjustSize();
        if (height > 0) {
            setFixedHeight(height);
        }
        show();
        // Runs the layout and show events that are still queued, so the controls have their final
        // places before the grab.
        QApplication::processEvents();
        const QString file = QString::fromStdString((galleryFolder() / (name + ".png")).string());
        // A failed ASSERT returns from this method alone: the test is marked as failed, but the
        // caller carries on.
        ASSERT_TRUE(grab().save(file)) << file.toStdString();
    }

private:
    QVBoxLayout* column_;
};

// Gives a control a value to bind to without a variable in the test. The getter and the setter
// share one copy through the shared_ptr, which lives as long as either of them, so despite the
// name a control can write a new value and read it back.
template <class T>
unaflow::Binding<T> fixed(T value) {
    auto shared = std::make_shared<T>(std::move(value));
    return unaflow::Binding<T>([shared] { return *shared; }, [shared](const T& written) { *shared = written; });
}

class ControlsGalleryTest : public ::testing::Test {
protected:
    // The switch belongs to the class and not to one picker, so TearDown has to turn it back on
    // for later tests. With animations on, a grab right after setPresented() could catch a list
    // half open.
    void SetUp() override { CustomPickerBase::setAnimationsEnabled(false); }
    void TearDown() override { CustomPickerBase::setAnimationsEnabled(true); }
};

// Takes two pictures of the same page, first with the lists closed and then with two of them open.
TEST_F(ControlsGalleryTest, Pickers) {
    Page page(620);
    auto* row = new QWidget;
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(30);
    auto* closed = new CustomPicker<Language>(languages(3), fixed(Language{"de", "German"}), 5);
    auto* open = new CustomPicker<Language>(languages(3), fixed(Language{"en", "English"}), 5);
    auto* scrolling = new CustomPicker<Language>(languages(8), fixed(Language{"fr", "French"}), 5);
    grid->addWidget(new QLabel(QStringLiteral("closed")), 0, 0);
    grid->addWidget(closed, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("open, 3 of 5")), 0, 1);
    grid->addWidget(open, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("open, 8 of 5 (scrolls)")), 2, 0);
    grid->addWidget(scrolling, 3, 0);
    auto* below = new QLabel(QStringLiteral("The list lies over this text and these views\nwithout moving them."));
    grid->addWidget(below, 4, 0, 1, 2);
    // Row 2 holds just a caption. At 150 high it leaves room for the list that opens from row 1
    // above it, whose three rows of 37 take 111.
    grid->setRowMinimumHeight(2, 150);
    page.add(QStringLiteral("CustomPicker"), row);
    // Room for the scrolling list, which opens below the last picker and would otherwise run past
    // the end of the page.
    page.addSpace(200);
    page.save("picker_closed", 520);
    // The lists open after save() has shown and laid out the page. This second picture is grabbed
    // directly, as another save() would add a stretch and write under its own naming.
    open->setPresented(true);
    scrolling->setPresented(true);
    QApplication::processEvents();
    ASSERT_TRUE(page.grab().save(QString::fromStdString((galleryFolder() / "picker_open.png").string())));
}

TEST_F(ControlsGalleryTest, ChoiceControls) {
    Page page(420);
    using testing::Transcription;
    page.add(QStringLiteral("ComboBoxView, an entry chosen"),
             new ComboBoxView({"Small", "Medium", "Large"}, fixed(std::string("Medium"))));
    page.add(QStringLiteral("ComboBoxView, a text that is no entry"),
             new ComboBoxView({"Small", "Medium"}, fixed(std::string("Custom"))));
    page.add(QStringLiteral("CustomRadioButtonPicker, first chosen"),
             new CustomRadioButtonPicker<Transcription>(fixed(Transcription::onDevice),
                                                        {Transcription::onDevice, Transcription::remote}));
    page.add(QStringLiteral("CustomRadioButtonPicker, second chosen"),
             new CustomRadioButtonPicker<Transcription>(fixed(Transcription::remote),
                                                        {Transcription::onDevice, Transcription::remote}));
    auto main = std::make_shared<unaflow::ManualExecutor>();
    page.add(QStringLiteral("ColorPickerPopoverView"),
             new ColorPickerPopoverView(fixed(captions::Color{0.96, 0.77, 0.26, 1}), main));
    page.add(QStringLiteral("CloseButton"), new CloseButton([] {}));
    page.save("choices");
}

TEST_F(ControlsGalleryTest, NumbersAndSliders) {
    Page page(420);
    page.add(QStringLiteral("SteppableNumericInput X, 12"), new SteppableNumericInput(12, Axis::x, [](double) {}));
    page.add(QStringLiteral("SteppableNumericInput Y, 12.5"), new SteppableNumericInput(12.5, Axis::y, [](double) {}));
    page.add(QStringLiteral("SteppableNumericInput Z, -3"), new SteppableNumericInput(-3, Axis::z, [](double) {}));
    // 1e20 is beyond a 64-bit integer and is written with 21 digits, so this state shows a text
    // that is long for its field.
    page.add(QStringLiteral("PixelsTextField, 1e20"), new PixelsTextField(fixed(1e20)));
    // In -10 to 10 these fill a quarter to the left of the centre, nothing, and the whole right
    // half.
    for (const double value : {-5.0, 0.0, 10.0}) {
        page.add(QStringLiteral("BidirectionalSlider -10...10, value %1").arg(value),
                 new BidirectionalSlider(fixed(value), -10, 10, 8));
    }
    page.add(QStringLiteral("SteppableSliderWithNSSlider 1...5 by 1, value 2"),
             new SteppableSliderWithNSSlider(1, 5, 1, fixed(2.0)));
    page.add(QStringLiteral("SteppableSliderWithNSSlider 1...10 by 1, value 10"),
             new SteppableSliderWithNSSlider(1, 10, 1, fixed(10.0)));
    page.save("numbers");
}

// Draws shapes with RoundedCornersShape.
class ShapesView : public QWidget {
protected:
    // Draws the shapes in one row, each 60 wide and 72 from the last, so the fifth ends at 4 * 72
    // + 60 = 348, well inside the page. A radius of 30 on a square of 60 makes the corners meet in
    // a circle, and the empty corner set leaves a plain square.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const std::vector<RoundedCornersShape> shapes = {
            {16, RectCorner::allCorners()},
            {16, RectCorner::topLeft() | RectCorner::bottomRight()},
            {16, RectCorner::topLeft() | RectCorner::topRight()},
            {30, RectCorner::allCorners()},
            {16, RectCorner{}},
        };
        double x = 0;
        for (const auto& shape : shapes) {
            painter.fillPath(shape.path(QRectF(x, 0, 60, 60)), qcolor(NamedColors::tlYellow()));
            x += 72;
        }
    }
};

TEST_F(ControlsGalleryTest, ImagesAndShapes) {
    // Declared before the WebImage that loads through it at the end of the test, so it is
    // destroyed after that view.
    RemoteImageLoader offline{std::filesystem::path()};
    Page page(760);
    auto* sheet = new QWidget;
    auto* grid = new QGridLayout(sheet);
    grid->setSpacing(8);
    int index = 0;
    // Fills the grid 14 to a row: index 13 ends row 0 and index 14 starts row 1. The index is
    // captured by reference, so icons, flags and the single pictures below continue one run.
    // Passing no tint leaves a picture in its own colours.
    const auto addPicture = [&](const std::string& name, QSize size, std::optional<QColor> tint) {
        auto* label = new QLabel;
        label->setPixmap(AssetCatalog::pixmap(name, size, tint, 2));
        label->setToolTip(QString::fromStdString(name));
        grid->addWidget(label, index / 14, index % 14);
        ++index;
    };
    for (const auto& name : AssetCatalog::iconNames()) {
        addPicture(name, {24, 24}, qcolor(NamedColors::white()));
    }
    for (const auto& name : AssetCatalog::flagNames()) {
        addPicture(name, {30, 20}, std::nullopt);
    }
    addPicture("ic_radio_button_selected", {}, std::nullopt);
    addPicture("ic_radio_button_unselected", {}, std::nullopt);
    addPicture("noSuchPicture", {24, 24}, std::nullopt);
    page.add(QStringLiteral("Icons (tinted white), flags, radio buttons, a missing name"), sheet);

    auto* illustrations = new QWidget;
    auto* illustrationGrid = new QGridLayout(illustrations);
    int position = 0;
    // Walks both lists through pointers, so neither is copied, and position runs on from one list
    // into the next.
    for (const auto* names : {&AssetCatalog::illustrationNames(), &AssetCatalog::resourceNames()}) {
        for (const auto& name : *names) {
            // The radio buttons are on the sheet above already. Searching backwards from position
            // 0 can match at the start of the name alone, so this is a prefix test.
            if (AssetCatalog::isTemplate(name) || name.rfind("ic_radio", 0) == 0) {
                continue;
            }
            auto* label = new QLabel;
            label->setPixmap(AssetCatalog::pixmap(name, {80, 60}, std::nullopt, 2));
            illustrationGrid->addWidget(label, position / 8, position % 8);
            ++position;
        }
    }
    page.add(QStringLiteral("Illustrations"), illustrations);
    page.add(QStringLiteral("RoundedCornersShape: all, diagonal, top, capsule, none"), new ShapesView, 64);

    page.save("images");

    // A remote picture while it loads: the placeholder under the busy ring. Grabbed before the event
    // loop runs, so the (refused) connection cannot end the load first.
    WebImage loading(QUrl(QStringLiteral("https://127.0.0.1:9/nothing.png")),
                     AssetCatalog::pixmap("imgLogo", {160, 120}),
                     fixed<std::optional<QImage>>(std::nullopt), WebImage::Options{}, nullptr, offline);
    // This view is in no layout and is never shown, so it needs a size before grab() can render
    // it.
    loading.resize(160, 120);
    ASSERT_TRUE(loading.isLoading());
    ASSERT_TRUE(loading.grab().save(QString::fromStdString((galleryFolder() / "webimage_loading.png").string())));
}

}  // namespace
}  // namespace tessaloom
