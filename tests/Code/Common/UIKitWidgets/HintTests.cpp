/*
 * Opens hint sheets by clicking the hint button and closes them again by a cross, by Escape or by
 * setPresented(false). The fixture supplies the shown window that the hints belong to, and
 * isPresented tells whether a sheet is up. Tests assert it before they use sheet(). The last test
 * needs no sheet: it builds the modal view directly and inspects its parts.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include "Code/Common/UI/HintModalView.h"
#include "Code/Common/UI/HintView.h"

namespace tessaloom {
namespace {

// Each test opens its sheet over a window of its own and closes whatever is still open.
class HintTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(500, 400);
        window.show();
    }
    // Makes the window the hint's parent, and so its owner, which is why tests never delete what
    // they pass in. No layout manages the hint, so it has to be given its size here before it is
    // clicked.
    HintView* add(HintView* hint) {
        hint->setParent(&window);
        hint->resize(hint->sizeHint());
        return hint;
    }
    QWidget window;
};

TEST_F(HintTest, TheButtonOpensTheStandardSheetWhenInfoIsSetWhateverTheContent) {
    HintInfo info;
    info.title = "Generation type";
    info.description = "Pick **one**.";
    info.width = 300;
    // Info and a content builder are both supplied. The flag staying false shows that the builder
    // is not even called when info wins, rather than built and then hidden.
    bool contentBuilt = false;
    auto* hint = add(new HintView(info, [&contentBuilt] {
        contentBuilt = true;
        return new QLabel(QStringLiteral("custom"));
    }));
    QTest::mouseClick(hint, Qt::LeftButton);
    ASSERT_TRUE(hint->isPresented());
    EXPECT_EQ(hint->sheet()->windowModality(), Qt::WindowModal);
    EXPECT_NE(hint->sheet()->findChild<HintModalView*>(), nullptr);
    EXPECT_FALSE(contentBuilt);

    QTest::mouseClick(hint->sheet()->findChild<QAbstractButton*>("hintCloseButton"), Qt::LeftButton);
    EXPECT_FALSE(hint->isPresented());
}

TEST_F(HintTest, CustomContentHasItsOwnCross) {
    auto* hint = add(new HintView([] { return new QLabel(QStringLiteral("custom")); }));
    QTest::mouseClick(hint, Qt::LeftButton);
    ASSERT_TRUE(hint->isPresented());
    auto* cross = hint->sheet()->findChild<QAbstractButton*>("hintSheetCloseButton");
    ASSERT_NE(cross, nullptr);
    QTest::mouseClick(cross, Qt::LeftButton);
    EXPECT_FALSE(hint->isPresented());
}

TEST_F(HintTest, EscapeClosesEvenTheEmptySheet) {
    auto* hint = add(new HintView(HintView::Content{}));
    QTest::mouseClick(hint, Qt::LeftButton);
    ASSERT_TRUE(hint->isPresented());
    EXPECT_EQ(hint->sheet()->findChild<QAbstractButton*>(), nullptr) << "nothing to show, and no cross";
    QTest::keyClick(hint->sheet(), Qt::Key_Escape);
    EXPECT_FALSE(hint->isPresented());
}

TEST_F(HintTest, TheSheetIsAnUndecoratedSheetCentredOverItsWindowAndInsideIt) {
    // Moved off the screen's corner so that a sheet left at the origin would not pass for one
    // placed over its window.
    window.move(40, 30);
    auto* hint = add(new HintView([] {
        auto* wide = new QLabel(QStringLiteral("custom"));
        wide->setMinimumSize(300, 200);
        return wide;
    }));
    QTest::mouseClick(hint, Qt::LeftButton);
    ASSERT_TRUE(hint->isPresented());
    QDialog* sheet = hint->sheet();
    EXPECT_TRUE(sheet->windowFlags().testFlag(Qt::FramelessWindowHint)) << "no title bar naming the program";
    // Lets pending move and resize events be handled before the two frames are compared.
    QApplication::processEvents();
    const QRect over = window.frameGeometry();
    const QRect placed = sheet->frameGeometry();
    EXPECT_TRUE(over.contains(placed)) << "the sheet stays over its window";
    // Adds the horizontal and vertical distances. Two pixels are allowed because integer centres
    // round: one pixel on each axis when sizes differ by an odd amount.
    EXPECT_LE((placed.center() - over.center()).manhattanLength(), 2) << "and is centred over it";
    hint->setPresented(false);
}

TEST(HintModalViewTest, ShowsOnlyThePartsPresentAtTheHintsWidth) {
    HintInfo titleOnly;
    titleOnly.title = "Only a title";
    HintModalView sparse(titleOnly, {});
    EXPECT_NE(sparse.findChild<QLabel*>("hintTitle"), nullptr);
    EXPECT_EQ(sparse.findChild<QLabel*>("hintDescription"), nullptr);
    EXPECT_EQ(sparse.findChild<QLabel*>("hintFootnote"), nullptr);
    EXPECT_EQ(sparse.findChild<QWidget*>("hintImage"), nullptr);

    HintInfo full{"Title", std::string("Described *here*"), std::string("A footnote"), ImageResource{"iconInfo"}, 280};
    int dismissed = 0;
    HintModalView view(full, [&dismissed] { ++dismissed; });
    auto* description = view.findChild<QLabel*>("hintDescription");
    auto* footnote = view.findChild<QLabel*>("hintFootnote");
    ASSERT_TRUE(description && footnote);
    // Both widths are read before the view is resized to 360 below, so 280 comes from the hint's
    // own width and not from stretching.
    EXPECT_EQ(description->width(), 280);
    EXPECT_EQ(footnote->width(), 280);
    // Tests one flag instead of comparing the whole value, since an alignment can carry vertical
    // flags as well.
    EXPECT_TRUE(description->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(footnote->alignment() & Qt::AlignLeft);
    EXPECT_EQ(description->font().pixelSize(), 16);
    EXPECT_EQ(footnote->font().pixelSize(), 12);
    view.resize(360, 400);
    QTest::mouseClick(view.findChild<QAbstractButton*>("hintCloseButton"), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
}

}  // namespace
}  // namespace tessaloom
