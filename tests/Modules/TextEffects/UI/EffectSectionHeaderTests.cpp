/*
 * Drives a section header through its check box and chevron and checks the ordered log of what it
 * reports. The fixture plays both the store and the owner: each callback logs, updates the shared
 * props and passes them back through setProps, so the header receives new props while still inside
 * its own callback. One click on the check box therefore gives two log entries, the switch first
 * and the fold second. The last test saves a picture of each state.
 */
#include "Modules/TextEffects/UI/EffectSectionHeader.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QPalette>
#include <QTest>

#include <string>
#include <vector>

namespace {

using tessaloom::EffectSectionHeader;

// A header whose owner keeps `isExpanded` locally, as the effect editors do, with the store echoing
// `isEnabled` back at once; every write is logged.
struct EffectSectionHeaderFixture {
    EffectSectionHeaderFixture(bool enabled, bool expanded) {
        props.title = QStringLiteral("Outline");
        props.isEnabled = enabled;
        props.isExpanded = expanded;
        // The log entry and the new value are in place before setProps, so the header gets back
        // exactly the value it has just reported.
        props.onEnabledChange = [this](bool value) {
            log.push_back(std::string("enabled ") + (value ? "on" : "off"));
            props.isEnabled = value;
            header.setProps(props);
        };
        props.onExpandedChange = [this](bool value) {
            log.push_back(std::string("expanded ") + (value ? "on" : "off"));
            props.isExpanded = value;
            header.setProps(props);
        };
        header.setProps(props);
        header.resize(300, 28);
        header.show();
    }

    // Parts are found by object name, so these strings must match the names the header gives its
    // children.
    QCheckBox& checkBox() { return *header.findChild<QCheckBox*>("textEffects_sectionCheckBox"); }
    QAbstractButton& chevron() { return *header.findChild<QAbstractButton*>("textEffects_sectionChevron"); }
    bool chevronPointsUp() { return chevron().property("pointsUp").toBool(); }

    // Declared before the header and so destroyed after it, as the log is; the callbacks hold this
    // fixture's address and write to both.
    EffectSectionHeader::Props props;
    std::vector<std::string> log;
    EffectSectionHeader header;
};

TEST(EffectSectionHeader, SwitchingOpensAndShutsTheSection) {
    struct Row {
        const char* name;
        bool enabled, expanded;
        std::vector<std::string> log;
        bool pointsUpAfter;
    };
    // The third row expects "expanded on" although the section is already open: switching reports
    // the fold state even when it does not change.
    const std::vector<Row> rows = {
        {"checkOpens", false, false, {"enabled on", "expanded on"}, true},
        {"uncheckShuts", true, true, {"enabled off", "expanded off"}, false},
        {"checkWhileAlreadyOpen", false, true, {"enabled on", "expanded on"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EffectSectionHeaderFixture fixture(row.enabled, row.expanded);
        fixture.checkBox().click();
        EXPECT_EQ(fixture.log, row.log);
        EXPECT_EQ(fixture.chevronPointsUp(), row.pointsUpAfter);
    }
}

TEST(EffectSectionHeader, ChevronFoldsWithoutSwitching) {
    EffectSectionHeaderFixture fixture(false, false);
    EXPECT_FALSE(fixture.chevronPointsUp());
    QTest::mouseClick(&fixture.chevron(), Qt::LeftButton);
    EXPECT_TRUE(fixture.chevronPointsUp());
    // Folds again only because the first click's value was echoed back; both entries concern the
    // fold and the box stays unchecked.
    QTest::mouseClick(&fixture.chevron(), Qt::LeftButton);
    EXPECT_EQ(fixture.log, (std::vector<std::string>{"expanded on", "expanded off"}));
    EXPECT_FALSE(fixture.checkBox().isChecked());
}

TEST(EffectSectionHeader, ASwitchFromOutsideMovesTheSectionOnce) {
    EffectSectionHeaderFixture fixture(true, true);
    // Props that change only the open state write nothing back.
    fixture.props.isExpanded = false;
    fixture.header.setProps(fixture.props);
    EXPECT_TRUE(fixture.log.empty());
    // The effect switched off elsewhere (a reset of the preferences) shuts the section, once.
    fixture.props.isEnabled = false;
    fixture.props.isExpanded = true;
    // The switch from on to off makes the header write "expanded off", and the callback then
    // clears isExpanded in these same props. The second call therefore passes an effect that is
    // off and a section that is shut, which leaves nothing to write.
    fixture.header.setProps(fixture.props);
    fixture.header.setProps(fixture.props);
    EXPECT_EQ(fixture.log, (std::vector<std::string>{"expanded off"}));
    EXPECT_FALSE(fixture.checkBox().isChecked());
}

TEST(EffectSectionHeader, RendersOpenAndShut) {
    for (const bool open : {true, false}) {
        EffectSectionHeaderFixture fixture(open, open);
        QPalette dark = fixture.header.palette();
        dark.setColor(QPalette::Window, QColor(0x1e, 0x1e, 0x1e));
        fixture.header.setPalette(dark);
        fixture.header.setAutoFillBackground(true);
        const QString name = open ? QStringLiteral("open") : QStringLiteral("shut");
        // The macro must expand to a string literal, since it is joined to the file name at
        // compile time.
        EXPECT_TRUE(fixture.header.grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/effect-section-header-") + name + ".png"));
    }
}

}  // namespace
