// The paper colour as one number and its three parts, and the twelve swatches of the dialog.
#include "output/paper_colour.h"

#include <gtest/gtest.h>

#include <set>

TEST(PaperColour, SplitsAndMixesTheNumber) {
    struct Case {
        int colour;
        output::Parts parts;
    };
    for (const Case c : {Case{16777215, {255, 255, 255}}, Case{0, {0, 0, 0}}, Case{197121, {1, 2, 3}},
                         Case{8421631, {255, 128, 128}}, Case{65280, {0, 255, 0}}, Case{16711680, {0, 0, 255}}}) {
        EXPECT_EQ(output::splitColour(c.colour), c.parts) << c.colour;
        EXPECT_EQ(output::mixColour(c.parts), c.colour) << c.colour;
    }
    // a damaged stored value still opens on parts the dialog can show
    EXPECT_EQ(output::splitColour(99999999), (output::Parts{255, 224, 255}));
    EXPECT_EQ(output::splitColour(-5), (output::Parts{0, 0, 0}));
}

TEST(PaperColour, TwelveDistinctSwatches) {
    std::set<int> colours;
    for (const output::Swatch& s : output::swatches()) colours.insert(output::mixColour(s.colour));
    EXPECT_EQ(colours.size(), 12u);
    EXPECT_TRUE(colours.count(16777215)) << "white among them";
    EXPECT_EQ(output::mixColour(output::swatches()[1].colour), 247);  // Shape_rot
}
