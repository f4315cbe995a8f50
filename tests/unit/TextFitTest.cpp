/*
 * Checks that the preferences window fits its text: flowBoxes and growthBelow are first tried on
 * hand-built twips rectangles, then the real window is started under several fonts and each tab is
 * clicked and measured. startWith restarts with the given settings lines before each look at the
 * window, and reports() collects any message shown meanwhile. The last test starts with a large
 * font, then picks a small one through the font button and expects the designed twips and the
 * design width back.
 */
#include <QGroupBox>
#include <QLabel>

#include "PrefsFixture.h"
#include "prefs/TabButton.h"
#include "prefs/TextFit.h"

using namespace nerith;
using nerith::prefs::Ctl;
using nerith::prefs::FitBox;
using nerith::prefs::Kind;
using nerith::prefs::Tab;
using nerith::prefs::TwipsRect;
using nerith::test::PrefsFixture;

// Text in the window's font never cut: boxes grow, what follows moves, and the design comes back
// with a font that fits it.
using TextFit = PrefsFixture;

namespace {
// kCaption and kList share the line at top 0, with 120 twips between them (2700 to 2820); kNote
// starts at 390 under kList and ends at 870, above kBelow at 1020.
const TwipsRect kCaption{0, 0, 2700, 330}, kList{2820, 0, 1800, 330}, kNote{2820, 390, 5370, 480},
    kBelow{0, 1020, 2700, 330};

// The FitBox keeps the designed rect next to the size its text needs; keepsRight marks a box whose
// right edge must stay where it was designed.
FitBox grown(TwipsRect designed, int wider, int taller, bool keepsRight = false) {
    return {designed, designed.width + wider, designed.height + taller, keepsRight};
}
TwipsRect moved(TwipsRect r, int right, int down, int wider = 0, int taller = 0) {
    return {r.left + right, r.top + down, r.width + wider, r.height + taller};
}
} // namespace

// In the third case the caption grows 60 and the list 30 on one line, so the line grows by its
// tallest, 60; kNote moves down 60 and grows 15, so kBelow moves 60 + 15 = 75. In the last case b2
// grows 200 and moves left 200, and b1 grows 150 and is pushed a further 200, moving 350.
TEST(FlowBoxes, WhatGrowsPushesWhatFollowsOnItsLineAndBelowIt) {
    const TwipsRect b1{3905, 7620, 1000, 360}, b2{4995, 7620, 1000, 360};
    const struct {
        const char *what;
        std::vector<FitBox> boxes;
        std::vector<TwipsRect> placed;
        int growth;
    } cases[] = {
        {"nothing grows",
         {grown(kCaption, 0, 0), grown(kList, 0, 0), grown(kNote, 0, 0), grown(kBelow, 0, 0)},
         {kCaption, kList, kNote, kBelow},
         0},
        {"a note grows taller: only what lies below it moves",
         {grown(kCaption, 0, 0), grown(kList, 0, 0), grown(kNote, 0, 150), grown(kBelow, 0, 0)},
         {kCaption, kList, moved(kNote, 0, 0, 0, 150), moved(kBelow, 0, 150)},
         150},
        {"a line moves down by its tallest growth, after what grew above it",
         {grown(kCaption, 0, 60), grown(kList, 0, 30), grown(kNote, 0, 15), grown(kBelow, 0, 0)},
         {moved(kCaption, 0, 0, 0, 60), moved(kList, 0, 0, 0, 30), moved(kNote, 0, 60, 0, 15),
          moved(kBelow, 0, 75)},
         75},
        {"a wider caption pushes its list to the right, not the box below",
         {grown(kCaption, 300, 0), grown(kList, 0, 0), grown(kBelow, 0, 0)},
         {moved(kCaption, 0, 0, 300), moved(kList, 300, 0), kBelow},
         0},
        {"buttons lined up on the right grow to the left",
         {grown(b1, 150, 0, true), grown(b2, 200, 0, true)},
         {moved(b1, -350, 0, 150), moved(b2, -200, 0, 200)},
         0},
    };
    for (const auto &c : cases) {
        const std::vector<TwipsRect> placed = prefs::flowBoxes(c.boxes);
        EXPECT_EQ(placed, c.placed) << c.what;
        // The growth is how far the content below the boxes was pushed down: 150 and 75 in the
        // second and third cases.
        EXPECT_EQ(prefs::growthBelow(c.boxes, placed), c.growth) << c.what;
    }
}

namespace {
// The controls of a tab, and those under the content, that are shown with it.
std::vector<const prefs::ControlRow *> shownWith(planetPrefs &w, Tab tab) {
    std::vector<const prefs::ControlRow *> rows;
    // Rows of Tab::None sit under the content and are shown with every tab; isVisibleTo does not
    // depend on the window itself being on screen.
    for (const prefs::ControlRow &row : prefs::controlRows()) {
        if ((row.tab == tab || row.tab == Tab::None) && w.control(row.id)->isVisibleTo(&w))
            rows.push_back(&row);
    }
    return rows;
}

// Frames and the cover hold no text of their own and are left out of the overlap check.
bool holdsText(const prefs::ControlRow &row) {
    return row.kind != Kind::Frame && row.kind != Kind::Cover;
}

// Controls sit in different parents, so each rect is mapped into window coordinates before two are
// compared.
QRect inWindow(planetPrefs &w, QWidget *control) {
    return {control->mapTo(&w, QPoint()), control->size()};
}
} // namespace

TEST_F(TextFit, NoTextIsCutOrOverlapsInCommonFontsOnAnyTab) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the faces are those of stock Linux desktops";
#endif
    const struct {
        const char *face;
        int size;
    } fonts[] = {{"DejaVu Sans", 9}, {"DejaVu Sans", 10}, {"Noto Sans", 10}, {"Cantarell", 11}};
    for (const auto &font : fonts) {
        const std::string which = std::string(font.face) + " " + std::to_string(font.size);
        startWith({QStringLiteral("prefsFont=") + QLatin1String(font.face),
                   QStringLiteral("prefsFontSize=%1").arg(font.size)});
        planetPrefs &w = prefs();
        ASSERT_EQ(control(Ctl::lblGeneral1)->font().family(), QLatin1String(font.face)) << which;
        for (const prefs::TabRow &tabRow : prefs::tabRows()) {
            const prefs::TabButton *button = w.tabButton(tabRow.tab);
            EXPECT_LE(button->caption()->sizeHint().width(), button->caption()->width())
                << which << " " << tabRow.name;
            if (QWidget *inner = w.innerFrame(tabRow.tab)) {
                // At least one line of the content frame's font must fit above the inner frame.
                EXPECT_LE(w.contentFrame(tabRow.tab)->fontMetrics().height(), inner->y())
                    << which << " " << tabRow.name;
            }
            // Clicking the tab first makes its controls visible, so that shownWith finds them.
            w.picButtonMouseUpEvent(tabRow.tab);
            const std::vector<const prefs::ControlRow *> rows = shownWith(w, tabRow.tab);
            for (const prefs::ControlRow *row : rows) {
                QWidget *c = w.control(row->id);
                const QSize overflow = prefs::textOverflow(row->kind, c, c->size());
                EXPECT_LE(overflow.width(), 0) << which << " " << row->name;
                EXPECT_LE(overflow.height(), 0) << which << " " << row->name;
                EXPECT_TRUE(c->parentWidget()->rect().contains(c->geometry()))
                    << which << " " << row->name;
                // The check other >= row skips the row itself and each pair already seen from its
                // other side, as rows were collected in table order.
                for (const prefs::ControlRow *other : rows) {
                    // A frame holds controls; the cover lies over the About text's scroll bar.
                    if (other >= row || !holdsText(*row) || !holdsText(*other))
                        continue;
                    EXPECT_FALSE(inWindow(w, c).intersects(inWindow(w, w.control(other->id))))
                        << which << " " << row->name << " and " << other->name;
                }
            }
            // The window must be tall enough to show the Help button's bottom edge.
            EXPECT_GE(w.height(), inWindow(w, control(Ctl::btnHelp)).bottom());
        }
        // Neighbouring tab buttons, in table order, must not overlap.
        for (std::size_t i = 1; i < prefs::tabRows().size(); ++i)
            EXPECT_LE(w.tabButton(prefs::tabRows()[i - 1].tab)->geometry().right(),
                      w.tabButton(prefs::tabRows()[i].tab)->x())
                << which;
        EXPECT_TRUE(reports().isEmpty()) << reports().join(u'\n').toStdString();
    }
}

TEST_F(TextFit, AFontThatFitsTheDesignGivesItsLayoutBackAndTheWindowKeepsItsWidth) {
    startWith();
    if (!designFitsTheFont())
        GTEST_SKIP() << "the window's font needs more room than the design gives: the layout is "
                        "fitted, not the design's";
    const QSize design = prefs().size();
    std::vector<TwipsRect> designed;
    for (const prefs::ControlRow &row : prefs::controlRows())
        designed.push_back(twips(row.id));

    // The large font is meant to need more room than the design gives, which the two checks below
    // confirm before the small font is tried.
    startWith({"prefsFont=DejaVu Sans", "prefsFontSize=16", "lastSelectedTab=development"});
    const QSize large = prefs().size();
    EXPECT_GT(large.width(), design.width());
    EXPECT_GT(prefs().twips().rect(prefs().contentFrame(Tab::Development)).height,
              prefs::tabRow(Tab::Development).fixedHeight);
    // The fixed layout keeps the width its text needs when the window is resized.
    prefs().resize(large.width() - 3, large.height());
    // A request 3 pixels narrower is refused: the width stays at what the text needs.
    EXPECT_EQ(prefs().width(), large.width());

    // The queued answer is what the font dialog returns on the next click of the font button.
    fake.fontAnswers.push_back({.name = QStringLiteral("times new roman"), .size = 8});
    prefs().fonts().btnPrefsFont_Click();
    // The row under the content follows the tab shown, which is another now.
    for (const prefs::ControlRow &row : prefs::controlRows()) {
        if (row.tab != Tab::None) {
            // Indexing designed by row.id matches its push order only while each row's id equals
            // its place in controlRows.
            EXPECT_EQ(twips(row.id), designed[std::size_t(row.id)]) << row.name;
        }
    }
    for (const prefs::TabRow &row : prefs::tabRows())
        EXPECT_EQ(prefs().twips().rect(prefs().contentFrame(row.tab)).height, row.fixedHeight)
            << row.name;
    // The tab that showed still shows, and the window fits it.
    EXPECT_TRUE(prefs().contentFrame(Tab::Development)->isVisibleTo(&prefs()));
    EXPECT_EQ(prefs().width(), design.width());
    EXPECT_EQ(prefs().prefsCurrentHeight(), 1150 + 6663 + 150 + 360 + 200);
    EXPECT_TRUE(reports().isEmpty()) << reports().join(u'\n').toStdString();
}
