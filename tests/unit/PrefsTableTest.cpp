#include <algorithm>

#include <gtest/gtest.h>

#include "prefs/PrefsControls.h"

using namespace nerith;
using namespace nerith::prefs;

namespace {

bool isBound(const ControlRow &row) {
    return row.field != nullptr;
}

// Settings named by their fields, which have no order: a short list does.
bool contains(const std::vector<SettingField> &fields, SettingField field) {
    return std::find(fields.begin(), fields.end(), field) != fields.end();
}

} // namespace

// The control table checks itself: what a row says must add up with the other rows and with
// the order Save writes in, so that a control added in one row is filled, saved and handled.
TEST(PrefsTable, EveryBoundSettingIsFilledAndSavedExactlyOnce) {
    std::vector<SettingField> bound;
    std::vector<int> ranks;
    for (const ControlRow &row : controlRows()) {
        if (!isBound(row)) {
            EXPECT_EQ(row.fillRank, 0) << row.name << ": filled, but shows no setting";
            continue;
        }
        EXPECT_FALSE(contains(bound, row.field)) << row.name << ": a setting shown twice";
        bound.push_back(row.field);
        EXPECT_GT(row.fillRank, 0) << row.name << ": never filled";
        ranks.push_back(row.fillRank);
        const auto saved = std::count(saveOrder().begin(), saveOrder().end(), row.field);
        EXPECT_EQ(saved, 1) << row.name << ": written by Save " << saved << " times";
    }
    // One rank each, one after another: the order of filling is total.
    std::sort(ranks.begin(), ranks.end());
    for (std::size_t i = 0; i < ranks.size(); ++i)
        EXPECT_EQ(ranks[i], int(i) + 1);
    // Save writes the bound settings and a few that no control shows; none twice.
    std::vector<SettingField> written;
    for (const SettingField field : saveOrder()) {
        EXPECT_FALSE(contains(written, field)) << settingKey(field).name << " written twice";
        written.push_back(field);
    }
    for (const SettingField field :
         {&Settings::planetSelection, &Settings::lastSelectedTab, &Settings::maximiseFormX,
          &Settings::maximiseFormY, &Settings::prefsFontItalics, &Settings::prefsFontColour})
        EXPECT_TRUE(contains(written, field) && !contains(bound, field));
    EXPECT_EQ(written.size(), bound.size() + 6);
}

TEST(PrefsTable, EveryRowIsWhatItsKindNeeds) {
    for (const ControlRow &row : controlRows()) {
        EXPECT_EQ(controlRow(row.id).name, row.name) << "rows stand in the order of their names";
        EXPECT_EQ(row.kind == Kind::List, row.items.size() > 0) << row.name;
        EXPECT_EQ(row.kind == Kind::Slider, row.maximum > row.minimum) << row.name;
        // A handler runs on what the control can do: change, be clicked or be activated.
        const bool fires = isBound(row) || row.kind == Kind::Button ||
                           row.kind == Kind::LinkLabel || row.kind == Kind::CheckBox;
        if (row.handler) {
            EXPECT_TRUE(fires) << row.name << ": a handler nothing runs";
        }
        if (row.kind == Kind::Button || row.kind == Kind::LinkLabel) {
            EXPECT_NE(row.handler, nullptr) << row.name << ": does nothing";
        }
        if (isBound(row)) {
            EXPECT_TRUE(row.kind == Kind::CheckBox || row.kind == Kind::List ||
                        row.kind == Kind::Slider || row.kind == Kind::Text ||
                        row.kind == Kind::ReadOnlyText)
                << row.name << ": cannot show a setting";
        }
        // A control stands in a frame made before it, on its own tab.
        if (row.parent != Ctl::None) {
            const ControlRow &parent = controlRow(row.parent);
            EXPECT_EQ(parent.kind, Kind::Frame) << row.name;
            EXPECT_LT(parent.id, row.id) << row.name;
            EXPECT_EQ(parent.tab, row.tab) << row.name;
        }
        if (row.balloon.gate) {
            EXPECT_TRUE(row.balloon.title && row.balloon.text) << row.name;
        }
    }
}
